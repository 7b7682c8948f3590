// Input from a per-frame script, and a recorder that writes the same format, so runs replay exactly.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

// One line per event:  <frame> <command> [args]   ('#' starts a comment)
//   <frame> down <Key> | up <Key>          key edges (Key as keyName gives it)
//   <frame> click <x> <y>                  pointer down and up at window pixel x,y
//   <frame> pointer down|up|move <x> <y>   a single pointer event
//   <frame> tilt|steer|throttle|brake <v>  analogue value held until changed
//   <frame> tap <Name>                     a click at the centre of the live element so named
//                                          (needs `locate`), so a script outlives a new layout
struct InputEvent {
    std::uint64_t frame = 0;
    std::string command;
    std::vector<std::string> args;
};

struct ScriptParse {
    std::vector<InputEvent> events;
    std::string error;  // "file:line: what is wrong", empty when fine
};

ScriptParse parseInputScript(const std::string& text, const std::string& fileName);

class ScriptedInput : public InputBackend {
public:
    explicit ScriptedInput(std::vector<InputEvent> events = {});
    void add(InputEvent e) { pending_.insert({e.frame, std::move(e)}); }
    void add(std::uint64_t frame, std::string command, std::vector<std::string> args = {}) {
        add(InputEvent{frame, std::move(command), std::move(args)});
    }
    void poll(Input& in, const Time& t) override;

    // Window pixel at the centre of the live element with this name, if there is one.
    std::function<std::optional<glm::vec2>(const std::string&)> locate;
    // Taps whose element was not there when they came due, as "frame N: Name".
    const std::vector<std::string>& missedTaps() const { return missed_; }

private:
    void apply(Input& in, const InputEvent& e);
    std::multimap<std::uint64_t, InputEvent> pending_;
    std::vector<glm::vec2> releaseNext_;
    std::vector<std::string> missed_;
};

// Wraps another backend and writes every change it sees as script lines.
class RecordingInput : public InputBackend {
public:
    RecordingInput(std::unique_ptr<InputBackend> inner, std::ostream& out);
    void poll(Input& in, const Time& t) override;

private:
    std::unique_ptr<InputBackend> inner_;
    std::ostream& out_;
    float tilt_ = 0, steer_ = 0, throttle_ = 0, brake_ = 0;
};

}  // namespace engine
