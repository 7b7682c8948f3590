/*
 * Lays out UI rectangles in canvas units, finds the topmost one under a point, and turns pointer
 * presses and direction keys into button clicks. setViewport() sets the scale and origin behind
 * each conversion between window and canvas. collect() flattens the live UI trees into order_,
 * bottom to top, and hit(), takesFocus() and focusable() read that list, so it must be up to date
 * before they run. Presses live in held_ by pointer id; the keyboard focus lives in focus_ and
 * counts only while focusShown_ is set. Click handlers may change the scene, so a button is not
 * touched after its handler ran.
 */
#include "engine/ui/UI.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

namespace engine {

// Grows about the centre and never shrinks, as a side that is long enough gets a growth of 0. A
// rect at x 100 that is 20 wide and 60 high, asked for 44 by 44, moves to x 88 and becomes 44
// wide, still 60 high.
UIRectF UIRectF::atLeast(glm::vec2 least) const {
    glm::vec2 grow = glm::max(least - glm::vec2(w, h), glm::vec2(0.0f));
    return {x - grow.x * 0.5f, y - grow.y * 0.5f, w + grow.x, h + grow.y};
}

// Worked out afresh on each call by recursing up the ancestors, so it is never stale but costs
// more the deeper the object lies.
UIRectF RectTransform::rect() const {
    UIRectF parentRect = engine().ui().canvasRect();
    // Ancestors without a RectTransform are passed over; with none at all the canvas is the
    // parent.
    for (const GameObject* p = gameObject().parent(); p; p = p->parent())
        if (auto* pr = p->getComponent<RectTransform>()) {
            parentRect = pr->rect();
            break;
        }
    glm::vec2 pmin{parentRect.x + parentRect.w * anchorMin.x, parentRect.y + parentRect.h * anchorMin.y};
    glm::vec2 pmax{parentRect.x + parentRect.w * anchorMax.x, parentRect.y + parentRect.h * anchorMax.y};
    // `size` is added to the span between the anchors. With equal anchors it is the size itself;
    // with anchors at 0 and 1 it is a margin: -20 in a parent 400 wide gives 380.
    glm::vec2 span = pmax - pmin + size;
    // The pivot is used twice: it picks the point between the anchors, and the point of this rect
    // that is laid on it. In the example above a pivot of 0.5 gives 200 - 190, so 10 units stay
    // free on each side.
    glm::vec2 anchorPoint = pmin + (pmax - pmin) * pivot + offset;
    glm::vec2 topLeft = anchorPoint - span * pivot;
    return {topLeft.x, topLeft.y, span.x, span.y};
}

void UISystem::setViewport(glm::ivec2 w) {
    // Kept so that setSafeArea() can run this again when only the insets change.
    window_ = w;
    // Insets that would leave less than half the window are not believed.
    SafeArea in = safe_;
    // Each axis is judged alone, and on a copy: in a window 800 wide, left and right adding up to
    // 401 are both dropped, yet safe_ keeps them for a later, larger window.
    if (in.left + in.right > w.x * 0.5f) in.left = in.right = 0;
    if (in.top + in.bottom > w.y * 0.5f) in.top = in.bottom = 0;
    // At least one pixel each way, so a window of no size cannot make scale_ zero and break the
    // divisions by it.
    glm::vec2 safe{std::max(1.0f, w.x - in.left - in.right), std::max(1.0f, w.y - in.top - in.bottom)};
    // The smaller ratio makes the whole design canvas fit. The other axis gains room: with ratios
    // of 2 across and 1.5 down the scale is 1.5 and the canvas a third wider than kCanvasWidth.
    scale_ = std::min(safe.x / kCanvasWidth, safe.y / kCanvasHeight);
    origin_ = {in.left, in.top};
    canvas_ = {0, 0, safe.x / scale_, safe.y / scale_};
}

void UISystem::setSafeArea(SafeArea insets) {
    // NaN, infinite and negative insets all become 0; a NaN let through would spread to the scale
    // and to each rect.
    auto ok = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
    safe_ = {ok(insets.top), ok(insets.right), ok(insets.bottom), ok(insets.left)};
    setViewport(window_);
}

// kMinTouch is a length in window pixels, so it is divided by the scale: at 0.5 it takes twice as
// many canvas units to cover the same length on screen.
UIRectF UISystem::touchRect(const RectTransform& r) const { return r.rect().atLeast(glm::vec2(kMinTouch / scale_)); }

// The inverse of toWindow(): the origin comes off before the scale is divided out.
glm::vec2 UISystem::toCanvas(glm::vec2 p) const { return (p - origin_) / scale_; }
glm::vec2 UISystem::toWindow(glm::vec2 c) const { return origin_ + c * scale_; }

namespace {
// A parent goes in before its children and siblings in their order, so later entries lie on top.
// An object that is not live cuts off its whole subtree, while one without a RectTransform is left
// out but its children are still visited.
void walk(GameObject* g, std::vector<RectTransform*>& out) {
    if (!g->isLive()) return;
    if (auto* r = g->getComponent<RectTransform>()) out.push_back(r);
    for (GameObject* c : g->children()) walk(c, out);
}

int sortOrderOf(const GameObject* g) {
    auto* c = g->getComponent<Canvas>();
    return c ? c->sortOrder : 0;
}
}  // namespace

// The generation counters are compared before roots_ is followed: once one of them has moved, the
// pointers in it may belong to destroyed objects.
bool UISystem::stillMade(const Scene& scene) const {
    if (made_.scene != &scene || made_.components != scene.componentGeneration() ||
        made_.live != GameObject::liveGeneration() || made_.links != Transform::linkGeneration())
        return false;
    // The same roots, all still there: only a sort order written since could reorder them.
    for (std::size_t i = 0; i < roots_.size(); ++i)
        if (sortOrderOf(roots_[i]) != made_.sortOrders[i]) return false;
    return true;
}

// Call this only after roots_ has its final order: sortOrders is matched to it by index in
// stillMade().
void UISystem::noteMade(const Scene& scene) {
    made_ = {&scene, scene.componentGeneration(), GameObject::liveGeneration(), Transform::linkGeneration(), {}};
    for (const GameObject* r : roots_) made_.sortOrders.push_back(sortOrderOf(r));
}

void UISystem::collect(Scene& scene) {
    // Most frames show and hide nothing: the order made last time is the one a walk would make.
    if (stillMade(scene)) return;
    order_.clear();
    roots_.clear();
    // Only the roots that hold UI are walked: a scene of many plain objects costs nothing here.
    for (RectTransform* r : scene.all<RectTransform>()) {
        // Tested before the climb to the root, so a tree whose UI is all hidden adds no root.
        if (!r->gameObject().isLive()) continue;
        GameObject* root = &r->gameObject();
        while (root->parent()) root = root->parent();
        // Many rects share one root; without this test its tree would be walked, and listed, once
        // for each of them.
        if (std::find(roots_.begin(), roots_.end(), root) == roots_.end()) roots_.push_back(root);
    }
    // An empty result is noted as well, or a scene without live UI would be searched again on each
    // call.
    if (roots_.empty()) {
        noteMade(scene);
        return;
    }
    auto order = [](GameObject* g) { return sortOrderOf(g); };
    // A higher sort order ends up later in order_ and so on top; equal ones go by sequence.
    std::stable_sort(roots_.begin(), roots_.end(), [&](GameObject* a, GameObject* b) {
        return order(a) != order(b) ? order(a) < order(b) : a->sequence() < b->sequence();
    });
    for (GameObject* r : roots_) walk(r, order_);
    noteMade(scene);
}

// Goes from top to bottom and stops at the first taker. A button that is enabled but not
// interactable is still returned, so it shields what lies beneath. A disabled button falls through
// to its image, which can block in the same way.
RectTransform* UISystem::hit(glm::vec2 p) const {
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        RectTransform* r = *it;
        GameObject& g = r->gameObject();
        auto* btn = g.getComponent<UIButton>();
        auto* img = g.getComponent<UIImage>();
        if (btn && btn->enabled) {
            // touchRect() is never smaller than rect(), so small buttons also answer just outside
            // their drawn edge.
            if (touchRect(*r).contains(p)) return r;
        } else if (img && img->enabled && img->raycastTarget && r->rect().contains(p)) {
            return r;
        }
    }
    return nullptr;
}

void UISystem::processPointer(Scene& scene, const Input& input) {
    // Without events pointerOverUI_ keeps its last value.
    if (input.pointerEvents().empty()) return;
    collect(scene);
    pointerOverUI_ = hit(toCanvas(input.pointerPosition())) != nullptr;
    for (const PointerEvent& e : input.pointerEvents()) {
        glm::vec2 p = toCanvas(e.position);
        if (e.type == PointerEvent::Type::Down) {
            RectTransform* r = hit(p);
            // Null when a plain image was hit: a panel swallows the press and nothing is held.
            auto* btn = r ? r->gameObject().getComponent<UIButton>() : nullptr;
            if (btn && btn->interactable) {
                // The handle tells whether the button still exists; the raw pointer beside it may
                // be followed only after that check.
                if (auto it = held_.find(e.id); it != held_.end() && it->second.handle.get())
                    it->second.button->pressed_ = false;  // its release never came
                // The position stays in window pixels, as it came. The growing press number lets
                // heldButton() find the latest press.
                held_[e.id] = {btn->handle(), btn, e.position, ++presses_};
                btn->pressed_ = true;
            }
        } else if (e.type == PointerEvent::Type::Move) {
            if (auto it = held_.find(e.id); it != held_.end()) it->second.position = e.position;
        } else if (e.type == PointerEvent::Type::Up) {
            auto it = held_.find(e.id);
            // The press began off any button, or on one that was not interactable, so its release
            // clicks nothing.
            if (it == held_.end()) continue;
            UIButton* btn = it->second.handle.get() ? it->second.button : nullptr;
            // Erased before the other fingers are looked at below, or this press would count
            // itself and leave the button pressed.
            held_.erase(it);
            if (!btn) continue;
            // Another finger may still hold the same button.
            btn->pressed_ =
                std::any_of(held_.begin(), held_.end(), [btn](const auto& h) { return h.second.button == btn; });
            // Tested at the place of release: sliding off the button cancels the click, and
            // sliding back before letting go restores it.
            RectTransform* r = hit(p);
            // Click only when released over the same, still live and interactable, button.
            if (r && &r->gameObject() == &btn->gameObject() && btn->interactable && btn->isLive() && btn->onClick)
                btn->onClick();
            collect(scene);  // a click may have changed what is shown
        }
    }
}

// With several fingers down the newest press wins, and presses whose button has been destroyed are
// skipped.
UIButton* UISystem::heldButton() const {
    const Held* latest = nullptr;
    for (const auto& [id, h] : held_)
        if (h.handle.get() && (!latest || h.order > latest->order)) latest = &h;
    return latest ? latest->button : nullptr;
}

// The result is in window pixels and points into held_, so it must not be kept beyond the release
// that erases the entry.
const glm::vec2* UISystem::heldPointer(const UIButton* b) const {
    for (const auto& [id, h] : held_)
        if (h.button == b && h.handle.get()) return &h.position;
    return nullptr;
}

// Goes by name without a hit test, so a covered or off-screen button is pressed too. Only the
// first live, interactable match counts, and the result is true even when it has no onClick.
bool UISystem::clickByName(Scene& scene, const std::string& objectName) {
    for (UIButton* b : scene.all<UIButton>())
        if (b->isLive() && b->interactable && b->gameObject().name == objectName) {
            if (b->onClick) b->onClick();
            return true;
        }
    return false;
}

namespace {

// The best button from `from` towards `dir`: inside a 45-degree cone if any, else anywhere on
// that side; nearer along the way and less off it wins.
UIButton* toward(const std::vector<UIButton*>& among, const UIButton* from, glm::vec2 dir) {
    // Each button must have a RectTransform, as those from focusable() do; it is not checked here.
    glm::vec2 c = from->gameObject().getComponent<RectTransform>()->rect().center();
    UIButton* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    bool bestInCone = false;
    for (UIButton* b : among) {
        if (b == from) continue;
        glm::vec2 v = b->gameObject().getComponent<RectTransform>()->rect().center() - c;
        float along = glm::dot(v, dir);
        // Drops what lies behind or less than one canvas unit ahead, such as the neighbours in the
        // same row when moving up.
        if (along < 1.0f) continue;
        float off = std::abs(v.x * dir.y - v.y * dir.x);
        bool inCone = off <= along;
        // `along` and `off` are the distances along `dir` and across it. Going right, a button at
        // (100, 30) has 100 and 30: inside the cone, score 160. One at (20, 25) has 20 and 25:
        // outside, score 70.
        float score = along + 2.0f * off;
        // Being in the cone outranks the score, so the button with 160 above beats the one with
        // 70. Scores decide only between two of the same kind, and on a tie the earlier drawn one
        // stays.
        if ((inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
            best = b;
            bestScore = score;
            bestInCone = inCone;
        }
    }
    return best;
}

// Compares squared distances, which order the same as the distances. Null only for an empty list.
UIButton* nearest(const std::vector<UIButton*>& among, glm::vec2 p) {
    UIButton* best = nullptr;
    float bestDist = std::numeric_limits<float>::max();
    for (UIButton* b : among) {
        glm::vec2 v = b->gameObject().getComponent<RectTransform>()->rect().center() - p;
        if (float d = glm::dot(v, v); d < bestDist) {
            best = b;
            bestDist = d;
        }
    }
    return best;
}

}  // namespace

// There is no wrapping round: at the edge the focus stays where it is.
UIButton* UISystem::neighbour(const std::vector<UIButton*>& among, UIButton* from, glm::vec2 dir) {
    UIButton* next = toward(among, from, dir);
    return next ? next : from;
}

// Expects `among` in drawing order, as focusable() returns it; the backward search for the top
// panel's action rests on that.
UIButton* UISystem::firstFocus(const std::vector<UIButton*>& among, glm::vec2 near) {
    // The last drawn main action is the one on the panel on top.
    for (auto it = among.rbegin(); it != among.rend(); ++it)
        if ((*it)->focusRole == UIButton::FocusRole::MainAction) return *it;
    // Outside links are considered only when there is nothing else, so a non-empty list always
    // yields a button.
    std::vector<UIButton*> inside;
    for (UIButton* b : among)
        if (b->focusRole != UIButton::FocusRole::OutsideLink) inside.push_back(b);
    return nearest(inside.empty() ? among : inside, near);
}

bool UISystem::takesFocus(const UIButton& b) const {
    // The cheap tests come first, as the hit test below may go through all of order_. Requiring
    // onClick here is what lets processFocus() call it unchecked.
    if (!b.enabled || !b.interactable || !b.onClick || !b.isLive()) return false;
    auto* r = b.gameObject().getComponent<RectTransform>();
    if (!r) return false;
    UIRectF rc = r->rect();
    const UIRectF& screen = canvas_;
    // Only what a tap at its centre would press: nothing under a panel or a lock.
    return rc.w > 0 && rc.h > 0 && screen.contains(rc.center()) && hit(rc.center()) == r;
}

// Runs one hit test per candidate button, which is why processFocus() avoids it on frames where
// nothing changes.
std::vector<UIButton*> UISystem::focusable() const {
    std::vector<UIButton*> out;
    for (RectTransform* r : order_)
        if (auto* b = r->gameObject().getComponent<UIButton>(); b && takesFocus(*b)) out.push_back(b);
    return out;
}

// The handle yields null once the button is destroyed. A button that was hidden or locked since
// the last processFocus() is not reported either.
UIButton* UISystem::focused() const {
    auto* b = focusShown_ ? static_cast<UIButton*>(focus_.get()) : nullptr;
    return b && b->isLive() && b->interactable ? b : nullptr;
}

void UISystem::processFocus(Scene& scene, const Input& in) {
    // Cleared before any early return, so the flag speaks only for the latest call.
    focusTookEnter_ = false;
    for (const PointerEvent& e : in.pointerEvents())
        if (e.type == PointerEvent::Type::Down) focusShown_ = false;
    // One live gate that reports closed is enough to hide the focus and ignore the keys; a gate
    // without an `open` function does not count.
    for (FocusGate* g : scene.all<FocusGate>())
        if (g->isLive() && g->open && !g->open()) {
            focusShown_ = false;
            return;
        }
    struct Dir {
        Key key, pad;
        glm::vec2 d;
    };
    // Canvas y grows downwards, so up is -1. If several directions go down in one frame, the last
    // in this table wins.
    static constexpr Dir kDirs[] = {{Key::Left, Key::PadLeft, {-1, 0}},
                                    {Key::Right, Key::PadRight, {1, 0}},
                                    {Key::Up, Key::PadUp, {0, -1}},
                                    {Key::Down, Key::PadDown, {0, 1}}};
    const Dir* move = nullptr;
    for (const Dir& d : kDirs)
        if (in.keyDown(d.key) || in.keyDown(d.pad)) move = &d;
    // Enter alone does nothing while the focus is hidden; a direction key has to show it first.
    if (!move && !focusShown_) return;

    collect(scene);
    auto* shown = focusShown_ ? static_cast<UIButton*>(focus_.get()) : nullptr;
    // Most frames the focus stays put: one hit test says so.
    if (!move && !in.keyDown(Key::Enter) && shown && takesFocus(*shown)) return;
    std::vector<UIButton*> among = focusable();
    // focusShown_ is left set, so the search goes on in the next frames without another key press.
    if (among.empty()) return;  // shown again once something can take it
    auto* cur = focusShown_ ? static_cast<UIButton*>(focus_.get()) : nullptr;
    // Looked up in the fresh list, since the old focus may still exist but be covered, locked or
    // hidden by now.
    bool stillThere = cur && std::find(among.begin(), among.end(), cur) != among.end();
    // A first press only shows the focus; a screen that changed under it hands it on.
    if (!stillThere) cur = firstFocus(among, focusAt_);
    else if (move) cur = neighbour(among, cur, move->d);
    focus_ = cur->handle();
    focusShown_ = true;
    // Remembered as a place rather than a button: when this one goes away, firstFocus() can start
    // from where the player was looking.
    focusAt_ = cur->gameObject().getComponent<RectTransform>()->rect().center();
    // A focus that was only just shown or handed on does not take Enter, so nobody presses a
    // button they had not seen marked. With a direction key in the same frame the click goes to
    // the button moved to.
    if (stillThere && in.keyDown(Key::Enter)) {
        focusTookEnter_ = true;
        // Kept last, with the flag set before it: the handler may destroy the button or change the
        // scene, so nothing may read `cur` afterwards.
        cur->onClick();
    }
}

}  // namespace engine
