/*
 * Collects messages in one box. Create adds to the first box that is not leaving, or makes a new
 * one. Both ways out, AnimateDisappear and Delete, set m_leaving, which Create checks.
 */
#include "game/screens/MessageBox.h"

#include "engine/core/Scene.h"
#include "game/util/Helper.h"

namespace game {

MessageBox* MessageBox::Create(std::string message) {
    MessageBox* box = nullptr;
    if (engine::Scene* scene = engine::Scene::Current()) {
        // A box on its way out would drop the line with it.
        for (MessageBox* open : scene->FindComponents<MessageBox>())
            if (!open->m_leaving) {
                box = open;
                break;
            }
    }
    if (!box) {
        // Not the "Once" variant: a leaving box may still exist here, and the new message needs
        // its own.
        engine::SceneObject* copy = Helper::CreateFromResources("MessageBox");
        box = copy ? copy->GetComponent<MessageBox>() : nullptr;
    }
    if (box)
        box->SetMessage(message);
    return box;
}

void MessageBox::SetMessage(const std::string& message) {
    // The break comes first, so "a" then "b" gives an empty line, then a, then b.
    m_full_message += "\n" + message;
    if (engine::Text* text = _text.Get())
        text->SetText(m_full_message);
}

bool MessageBox::AnimateDisappear(bool forced) {
    m_leaving = true;
    return screen_base::AnimateDisappear(forced);
}

void MessageBox::Delete() {
    // Needed here too, since AnimateHide calls Delete directly when there is no body.
    m_leaving = true;
    screen_base::Delete();
}

void MessageBox::OnFirstActive() {
    screen_base::OnFirstActive();
    WarnIfMissing(static_cast<bool>(_text), "MessageBox", "_text", "its lines are not shown");
    WarnIfMissing(static_cast<bool>(_closeButton), "MessageBox", "_closeButton",
                  "it cannot be closed");
    Appeared();
    engine::Handle<MessageBox> self = this;
    m_close_binding.Bind(_closeButton.Get(), [self] {
        if (MessageBox* s = self.Get())
            s->Close();
    });
}

} // namespace game
