/*
 * Shows a frame-time graph and a table of phase timings, toggled with F3. awake() builds a hidden
 * panel with a budget line, a row of bars and a text block; update() records each frame and, while
 * the panel is visible, resizes the bars and refreshes the text now and then. Whoever owns the
 * overlay has to fill in lastFrameSeconds, renderScale and quality, since they are only read here.
 */
#include "engine/ui/PerfOverlay.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UI.h"

namespace engine {

namespace {
constexpr int kBars = 120;  // every second frame of the last four seconds
constexpr float kGraphW = 360, kGraphH = 90, kMaxMs = 50;

// Anchor and pivot both sit at the parent's zero corner, so offset is the element's own corner and
// size grows away from it.
RectTransform& place(GameObject& g, glm::vec2 offset, glm::vec2 size) {
    auto& r = g.addComponent<RectTransform>();
    r.anchorMin = r.anchorMax = {0, 0};
    r.pivot = {0, 0};
    r.offset = offset;
    r.size = size;
    return r;
}
}  // namespace

void PerfOverlay::awake() {
    Scene& s = scene();
    gameObject().addComponent<Canvas>().sortOrder = 5000;  // over adverts and panels
    place(gameObject(), {0, 0}, {0, 0});
    panel_ = &s.create("PerfPanel", &gameObject());
    place(*panel_, {8, 8}, {kGraphW + 16, kGraphH + 196});
    auto& bg = panel_->addComponent<UIImage>();
    bg.color = {0, 0, 0, 0.65f};
    bg.raycastTarget = false;  // never takes a tap from the game beneath
    GameObject& budget = s.create("Budget", panel_);
    // Uses the same scale as the bars, so a bar crosses this line exactly when its frame goes over
    // budget.
    place(budget, {8, 8 + kGraphH - kGraphH * kBudgetMs / kMaxMs}, {kGraphW, 1});
    auto& line = budget.addComponent<UIImage>();
    line.color = {1, 1, 1, 0.5f};
    line.raycastTarget = false;
    for (int i = 0; i < kBars; ++i) {
        GameObject& b = s.create("Bar", panel_);
        // Each column is 360 / 120 = 3 wide: a bar of 2 and a gap of 1. The height starts at 0 and
        // update() sets it.
        place(b, {8 + i * (kGraphW / kBars), 8 + kGraphH}, {kGraphW / kBars - 1, 0});
        auto& img = b.addComponent<UIImage>();
        img.raycastTarget = false;
        bars_.push_back(&img);
    }
    GameObject& t = s.create("PerfText", panel_);
    place(t, {12, kGraphH + 16}, {kGraphW, 176});
    text_ = &t.addComponent<UIText>();
    text_->fontSize = 15;
    text_->align = UIText::Align::Left;
    panel_->hide();
}

bool PerfOverlay::shown() const { return panel_ && panel_->activeSelf(); }

void PerfOverlay::update() {
    // Only the child panel is hidden, not the object holding this component, so update() can still
    // see the key that brings it back.
    if (input().keyDown(Key::F3)) panel_->setActive(!panel_->activeSelf());
    // Recorded while hidden too, so the graph already has its history when opened.
    frames_.push_back(lastFrameSeconds);
    if (frames_.size() > 2 * kBars) frames_.erase(frames_.begin());
    if (!shown()) return;
    engine().profile().enabled = true;
    for (int i = 0; i < kBars; ++i) {
        std::size_t k = 2 * i + 1;
        // Bar i shows the slower of frames 2i and 2i + 1, so a single spike is not skipped. Bars
        // without data yet stay at 0.
        double ms = k < frames_.size() ? 1e3 * std::max(frames_[k], frames_[k - 1]) : 0.0;
        float h = kGraphH * float(std::min(ms, double(kMaxMs))) / kMaxMs;
        auto& r = *bars_[i]->gameObject().getComponent<RectTransform>();
        // The bar grows upward, so its top moves as its height does: 25 ms gives a height of 45
        // and a top at 53.
        r.offset.y = 8 + kGraphH - h;
        r.size.y = h;
        bars_[i]->color = ms > kBudgetMs ? glm::vec4(1, 0.35f, 0.3f, 1) : glm::vec4(0.4f, 0.9f, 0.5f, 1);
    }
    // Text is laid out afresh whenever it changes: four times a second is plenty to read.
    sinceText_ += time().unscaledDeltaTime;
    if (sinceText_ >= 0.25) {
        sinceText_ = 0;
        refreshText();
    }
}

void PerfOverlay::refreshText() {
    const FrameProfile& p = engine().profile();
    double worst = 0, sum = 0;
    for (double f : frames_) {
        worst = std::max(worst, f);
        sum += f;
    }
    char buf[160];
    // snprintf cuts off a long quality name instead of writing past the buffer.
    std::snprintf(buf, sizeof buf, "frame %.1f ms (mean %.1f, worst %.1f)  3D %.0f%%  %s\n", 1e3 * lastFrameSeconds,
                  frames_.empty() ? 0.0 : 1e3 * sum / frames_.size(), 1e3 * worst, 100.0f * renderScale,
                  quality.c_str());
    std::string t = buf;
    double busy = 0;
    for (int i = 0; i < FrameProfile::kPhases; ++i) {
        std::snprintf(buf, sizeof buf, "%-34s %6.2f ms\n", FrameProfile::name(FrameProfile::Phase(i)),
                      1e3 * p.last()[i]);
        t += buf;
        busy += p.last()[i];
    }
    // A software rasteriser does most of its drawing here, when the frame is handed over.
    std::snprintf(buf, sizeof buf, "%-34s %6.2f ms\n", "swap (drawing finishes)",
                  1e3 * std::max(0.0, lastFrameSeconds - busy));
    t += buf;
    text_->text = t;
}

}  // namespace engine
