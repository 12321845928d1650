/*
 * Gathers log messages in a queue while the component is enabled and turns them into the panel's
 * texts while it is visible. The log listener fills the queue and a routine samples the frame
 * rate; both run from OnEnabled to OnDisabled, whether or not the panel is open. OnFrame handles
 * the closing key and the panel's active state, and OnDraw rebuilds the captions from the current
 * state and flags. The file output reuses the text OnDraw has just built, so it has to come after
 * that step.
 */
#include "game/debug/AdvancedConsole.h"

#include "engine/device/DeviceInfo.h"
#include "engine/input/Input.h"
#include "engine/store/DataFolder.h"
#include "engine/time/Routine.h"
#include "engine/time/Scheduler.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace game {

namespace {

// Once a second of game time: the rate of the frame under way, one frame's worth, not an
// average.
engine::Routine SampleFrameRate(AdvancedConsole* console) {
    // Has no exit of its own; it runs until OnDisabled stops the routine.
    for (;;) {
        if (const engine::Scheduler* scheduler = engine::Scheduler::Current()) {
            const float frame = scheduler->GetClock().UnscaledDeltaTime();
            const float rate = frame > 0 ? 1.0f / frame : 0.0f;
            // A zero delta gives rate 0 and a tiny one can overflow to infinity; both are skipped
            // and the previous figure stays. A frame of 0.02 s gives 50.
            if (rate > 0 && std::isfinite(rate))
                console->fps = rate;
        }
        co_await engine::WaitSeconds{1};
    }
}

// A caption whose text was not assigned in the scene is passed over, so a panel may leave out some
// of them.
void SetCaption(const engine::Handle<engine::Text>& text, std::string caption) {
    if (engine::Text* t = text.Get())
        t->SetText(std::move(caption));
}

// A device figure, or "unknown" where the platform does not tell it.
std::string Figure(int value, const char* unit) {
    return value > 0 ? std::to_string(value) + unit : std::string("unknown");
}

const char* OnOff(bool on) {
    return on ? "ON" : "OFF";
}

} // namespace

void AdvancedConsole::OnCreated() {
    Owner().SetSurvivesReload(true);
    // Replaces whatever key the field held before creation; a different key has to be assigned
    // later than this.
    toggleKey = engine::Key::Backspace;
}

void AdvancedConsole::OnEnabled() {
    // An id of 0 means no listener is registered, so the same console never captures a message
    // twice.
    if (listener_ == 0)
        listener_ = engine::Log::AddListener(
            [this](const std::string& message, const std::string& stackTrace,
                   engine::LogType type) { HandleLog(message, stackTrace, type); });
    sampler_ = StartRoutine(SampleFrameRate(this));
}

void AdvancedConsole::OnDisabled() {
    // The listener holds a raw pointer to this component, so it must not stay registered once the
    // component is disabled.
    if (listener_ != 0)
        engine::Log::RemoveListener(listener_);
    listener_ = 0;
    StopRoutine(sampler_);
    sampler_ = 0;
}

void AdvancedConsole::SetVisible() {
    visible = true;
}

void AdvancedConsole::SetInVisible() {
    visible = false;
    // Hidden right here because OnFrame returns early once visible is false and would leave the
    // panel showing.
    if (engine::SceneObject* panel = terminalUI.Get())
        panel->SetActive(false);
}

void AdvancedConsole::ChangeSpam() {
    spam = !spam;
}

void AdvancedConsole::RestrictLogs() {
    restrictLogs = !restrictLogs;
}

void AdvancedConsole::LogToFile() {
    logToFile = !logToFile;
}

void AdvancedConsole::Clear() {
    logs.clear();
}

void AdvancedConsole::HandleLog(const std::string& message, const std::string& stackTrace,
                                engine::LogType type) {
    logs.push_back(Log{message, stackTrace, type});
    if (!restrictLogs)
        return;
    // A negative maxLogs counts as 0, which keeps nothing; cast directly, it would become a huge
    // limit.
    const std::size_t limit = maxLogs > 0 ? static_cast<std::size_t>(maxLogs) : 0;
    // Loops because more than one entry can be over the limit: with 500 collected while
    // unrestricted and a limit of 200, the next message after restricting makes 501 and drops the
    // oldest 301.
    while (logs.size() > limit)
        logs.pop_front();
}

const std::string* AdvancedConsole::ColorOf(engine::LogType type) const {
    switch (type) {
    case engine::LogType::Error:
        return &errorColor;
    case engine::LogType::Assert:
        return &assertColor;
    case engine::LogType::Warning:
        return &warningColor;
    case engine::LogType::Log:
        return &logColor;
    case engine::LogType::Exception:
        return &exceptionColor;
    }
    // Reached only by a value outside the listed types; BuildLogText leaves such an entry out.
    return nullptr;
}

std::string AdvancedConsole::BuildLogText() const {
    std::string text;
    for (const Log& entry : logs) {
        const std::string* color = ColorOf(entry.logType);
        if (!color)
            continue;
        text += "<color=";
        text += *color;
        text += ">";
        text += entry.message;
        text += "</color>\r\n";
    }
    return text;
}

void AdvancedConsole::OnFrame() {
    if (!visible)
        return;
    const engine::Input* input = engine::Input::Current();
    // The key only closes the console. There is no return here, so the SetActive call below hides
    // the panel in the same frame.
    if (input && input->KeyDown(toggleKey))
        visible = false;
    if (engine::SceneObject* panel = terminalUI.Get())
        panel->SetActive(visible);
    if (spam)
        engine::Log::Info("<color=red>Spam</color>");
}

void AdvancedConsole::OnDraw() {
    if (!visible)
        return;
    fullLog = BuildLogText();
    SetCaption(terminalText2, fullLog);

    SetCaption(fpsText, "FPS: " + std::to_string(static_cast<long long>(std::nearbyint(fps))));
    const std::string resolution = engine::DeviceInfo::CurrentResolutionText();
    // Keeps what stands before the first '@'; without one, find yields npos and the whole text
    // stays.
    SetCaption(resText, "RES: " + resolution.substr(0, resolution.find('@')));
    SetCaption(cpuText, "CPU: " + Figure(engine::DeviceInfo::ProcessorFrequencyMHz(), ""));
    SetCaption(gpuText, "GPU: " + Figure(engine::DeviceInfo::GraphicsMemoryMB(), " MB"));
    SetCaption(ramText, "RAM: " + Figure(engine::DeviceInfo::SystemMemoryMB(), " MB"));
    SetCaption(spamText, std::string("Spam: ") + OnOff(spam));
    SetCaption(restrictLogsText, std::string("Restrict Logs: ") + OnOff(restrictLogs));
    SetCaption(logtoFileText, std::string("Log to File: ") + OnOff(logToFile));

    // Last, so a file that cannot be written does not also freeze the figures.
    if (logToFile)
        WriteLogFile();
}

// Opening with "wb" empties the file, so each call replaces it with the whole current log instead
// of appending, and the "\r\n" line ends go out unchanged.
void AdvancedConsole::WriteLogFile() const {
    const std::string path = engine::DataFolder::Get().string() + "/log.txt";
    // C's files, not a stream: the streams would bring the whole C++ locale machinery into
    // the browser build for this one file.
    std::FILE* out = std::fopen(path.c_str(), "wb");
    bool written =
        out != nullptr && std::fwrite(fullLog.data(), 1, fullLog.size(), out) == fullLog.size();
    // Buffered data may reach the disk only on closing, so a failed fclose counts as a failed
    // write too.
    if (out != nullptr && std::fclose(out) != 0)
        written = false;
    if (!written)
        throw std::runtime_error("AdvancedConsole: cannot write the log to " + path);
}

} // namespace game
