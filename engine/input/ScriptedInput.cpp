/*
 * Input can be replayed from a text script and captured back into the same format.
 * parseInputScript checks each line but keeps the arguments as text; ScriptedInput converts them
 * when their frame comes. Its apply indexes the arguments without counting them, so events built
 * by other means need the shape the parser enforces. RecordingInput wraps another backend, lets it
 * poll, and writes the resulting changes as script lines. It needs Input::beginFrame to have run
 * first, or the previous frame's pointer events would be written again.
 */
#include "engine/input/ScriptedInput.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/core/Time.h"

namespace engine {

namespace {
// Finite numbers only: nan or inf would reach the vehicle and the UI as they are.
bool toFloat(const std::string& s, float& v) {
    // stof throws on text that is no number or exceeds the float range, and stops at the first
    // foreign character, so the length test turns away "12px".
    try {
        std::size_t n = 0;
        v = std::stof(s, &n);
        return n == s.size() && std::isfinite(v);
    } catch (...) {
        return false;
    }
}
}  // namespace

ScriptParse parseInputScript(const std::string& text, const std::string& fileName) {
    ScriptParse r;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // Returns a copy of r, so a failed parse still carries the events read before the bad line; a
    // filled error is what marks the failure.
    auto fail = [&](const std::string& what) {
        r.error = fileName + ":" + std::to_string(lineNo) + ": " + what;
        return r;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream ls(line);
        std::string frameTok;
        if (!(ls >> frameTok)) continue;
        InputEvent e;
        auto [p, ec] = std::from_chars(frameTok.data(), frameTok.data() + frameTok.size(), e.frame);
        // The whole token has to be consumed: "5x" stops after the 5 and is refused by the pointer
        // test, while "+5" fails outright because from_chars takes no plus sign.
        if (ec != std::errc() || p != frameTok.data() + frameTok.size())
            return fail("frame: '" + frameTok + "' is not a frame number");
        if (!(ls >> e.command)) return fail("command: missing after the frame number");
        std::string a;
        while (ls >> a) e.args.push_back(a);
        const auto& c = e.command;
        Key k;
        float f;
        if (c == "down" || c == "up") {
            // The key names in the message are written out by hand, so a key added to Key has to
            // be added here as well.
            if (e.args.size() != 1 || !keyFromName(e.args[0], k))
                return fail(c +
                            ": expects one key name (Left, Right, Up, Down, W, A, S, D, Space, C, Escape, F9, Enter, "
                            "P, F3, Q, E, H, T, PadLeft, PadRight, PadUp, PadDown)");
        } else if (c == "click") {
            // The value in f is thrown away; the check ensures that apply can convert the same
            // text later.
            if (e.args.size() != 2 || !toFloat(e.args[0], f) || !toFloat(e.args[1], f))
                return fail("click: expects x y in window pixels (finite numbers)");
        } else if (c == "pointer") {
            if (e.args.size() != 3 || (e.args[0] != "down" && e.args[0] != "up" && e.args[0] != "move") ||
                !toFloat(e.args[1], f) || !toFloat(e.args[2], f))
                return fail("pointer: expects down|up|move x y");
        } else if (c == "tap") {
            // Only the count is checked. The name is resolved by locate when the event plays, so
            // an unknown element ends up in missed_ and not as a parse error.
            if (e.args.size() != 1) return fail("tap: expects one element name");
        } else if (c == "tilt" || c == "steer" || c == "throttle" || c == "brake") {
            if (e.args.size() != 1 || !toFloat(e.args[0], f)) return fail(c + ": expects one finite number");
        } else {
            return fail("command: unknown '" + c + "'");
        }
        r.events.push_back(std::move(e));
    }
    return r;
}

ScriptedInput::ScriptedInput(std::vector<InputEvent> events) {
    for (auto& e : events) add(std::move(e));
}

void ScriptedInput::apply(Input& in, const InputEvent& e) {
    Key k;
    float x = 0, y = 0, v = 0;
    if ((e.command == "down" || e.command == "up") && keyFromName(e.args[0], k)) {
        in.setKey(k, e.command == "down");
    } else if (e.command == "click") {
        toFloat(e.args[0], x);
        toFloat(e.args[1], y);
        in.pointer(PointerEvent::Type::Down, {x, y});
        releaseNext_.push_back({x, y});  // a tap: released on the following frame
    } else if (e.command == "tap") {
        std::optional<glm::vec2> at = locate ? locate(e.args[0]) : std::nullopt;
        if (!at) {
            missed_.push_back("frame " + std::to_string(e.frame) + ": " + e.args[0]);
            return;
        }
        in.pointer(PointerEvent::Type::Down, *at);
        releaseNext_.push_back(*at);
    } else if (e.command == "pointer") {
        toFloat(e.args[1], x);
        toFloat(e.args[2], y);
        auto t = e.args[0] == "down" ? PointerEvent::Type::Down
                 : e.args[0] == "up" ? PointerEvent::Type::Up
                                     : PointerEvent::Type::Move;
        in.pointer(t, {x, y});
    } else if (toFloat(e.args.empty() ? "" : e.args[0], v)) {
        // Axis values stay in Input until something sets them again, as beginFrame leaves them
        // alone: a steer of 1 at frame 10 holds until a later steer line changes it.
        if (e.command == "tilt") {
            in.tilt = v;
            in.hasTiltSensor = true;
        } else if (e.command == "steer") {
            in.padSteer = v;
            in.padConnected = true;
        } else if (e.command == "throttle") {
            in.padThrottle = v;
            in.padConnected = true;
        } else if (e.command == "brake") {
            in.padBrake = v;
            in.padConnected = true;
        }
    }
}

void ScriptedInput::poll(Input& in, const Time& t) {
    // Releases go out before this frame's events are applied; the other way round, a click would
    // get its Up in the same poll. A click at frame 5 thus goes down in 5 and up in 6, ahead of
    // any new press.
    for (auto& p : releaseNext_) in.pointer(PointerEvent::Type::Up, p);
    releaseNext_.clear();
    // Everything due by now: frame 0 (before the first frame) plays at the first one.
    auto due = pending_.upper_bound(t.frameCount);
    for (auto it = pending_.begin(); it != due; ++it) apply(in, it->second);
    // Erased once played, since the range above starts from the beginning at each poll.
    pending_.erase(pending_.begin(), due);
}

// The stream is held by reference and must outlive the recorder.
RecordingInput::RecordingInput(std::unique_ptr<InputBackend> inner, std::ostream& out)
    : inner_(std::move(inner)), out_(out) {}

void RecordingInput::poll(Input& in, const Time& t) {
    // Held state is compared across the inner poll, so a key kept down for many frames gives one
    // down line and, at its release, one up line.
    std::array<bool, static_cast<int>(Key::Count)> before{};
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) before[i] = in.key(static_cast<Key>(i));
    inner_->poll(in, t);
    const auto f = t.frameCount;
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        bool now = in.key(static_cast<Key>(i));
        if (now != before[i]) out_ << f << (now ? " down " : " up ") << keyName(static_cast<Key>(i)) << '\n';
    }
    // Clicks and taps from an inner script come out as pointer lines with their coordinates
    // already resolved, so replaying the recording needs no locate.
    for (const auto& e : in.pointerEvents()) {
        const char* type = e.type == PointerEvent::Type::Down ? "down"
                           : e.type == PointerEvent::Type::Up ? "up"
                                                              : "move";
        out_ << f << " pointer " << type << ' ' << e.position.x << ' ' << e.position.y << '\n';
    }
    // The last value is a member passed by reference, so an axis is written only in frames where
    // it differs from the previous poll.
    auto analogue = [&](const char* name, float now, float& last) {
        if (now != last) out_ << f << ' ' << name << ' ' << now << '\n';
        last = now;
    };
    analogue("tilt", in.tilt, tilt_);
    analogue("steer", in.padSteer, steer_);
    analogue("throttle", in.padThrottle, throttle_);
    analogue("brake", in.padBrake, brake_);
    // Flushed at each poll so that a run that ends abruptly still leaves the frames recorded so
    // far.
    out_.flush();
}

}  // namespace engine
