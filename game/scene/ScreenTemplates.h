#pragma once

namespace game::scene {

// Registers the dialog and result screen templates with the resources, under the names their
// screens are created by: "WinScreen", "LoseScreen", "MessageScreen", "MessageScreenWin",
// "MessageScreenLose", "ConfirmPopup" and "MessageBox". Registering again replaces them.
void RegisterScreenTemplates();

} // namespace game::scene
