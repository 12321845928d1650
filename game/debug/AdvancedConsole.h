#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Key.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "game/debug/Log.h"

#include <deque>
#include <string>

namespace game {

// The testers' console: captures every log message while it is enabled, and while open shows
// them colour-coded with the frame rate and device figures, and can save them to a file.
// Its object survives scene reloads, so the log collected since the start survives restarts.
class AdvancedConsole : public engine::Component {
public:
    // Designer values.
    engine::Handle<engine::SceneObject> terminalUI;
    engine::Handle<engine::Text> terminalText; // kept for the panel's layout; never written
    engine::Handle<engine::Text> terminalText2;
    engine::Handle<engine::Text> fpsText, resText, cpuText, gpuText, ramText;
    engine::Handle<engine::Text> spamText, restrictLogsText, logtoFileText;
    std::string assertColor = "magenta";
    std::string errorColor = "red";
    std::string exceptionColor = "red";
    std::string logColor = "white";
    std::string warningColor = "yellow";
    int maxLogs = 200;
    bool spam = false;
    bool restrictLogs = true;
    bool logToFile = false;

    // Run-time state.
    engine::Key toggleKey = engine::Key::Backspace;
    bool visible = false;
    std::deque<Log> logs; // oldest first
    std::string fullLog;
    float fps = 0;
    std::string _sb; // unused scratch kept with the console

    void SetVisible();
    void SetInVisible();
    void ChangeSpam();
    void RestrictLogs();
    void LogToFile();
    void Clear();

    // The log listener. Writes nothing to the log itself, so it cannot feed on its own output.
    void HandleLog(const std::string& message, const std::string& stackTrace, engine::LogType type);

    // The rich text of `logs`, oldest first, one colour-tagged line per message.
    std::string BuildLogText() const;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;
    void OnDraw() override;

private:
    const std::string* ColorOf(engine::LogType type) const;
    void WriteLogFile() const;

    engine::Log::ListenerId listener_ = 0;
    engine::RoutineId sampler_ = 0;
};

} // namespace game
