// The UI model: anchored rectangles on a 1280x720 reference canvas, images, text and buttons.
// Behaviour (press, release inside, disabled) lives here; drawing is the renderer's.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/ui/Translate.h"

namespace engine {

struct Texture;

// The reference canvas every screen is designed on: the least the UI is given in either
// direction. A window of another shape gets a wider or taller canvas, so what is anchored to an
// edge sits at the screen's edge.
constexpr float kCanvasWidth = 1280.0f;
constexpr float kCanvasHeight = 720.0f;
// A finger's reach and the smallest readable text, in window units (CSS px in a browser).
constexpr float kMinTouch = 44.0f;
constexpr float kMinText = 12.0f;

struct UIRectF {
    float x = 0, y = 0, w = 0, h = 0;  // canvas units, origin top-left, y down
    bool contains(glm::vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    glm::vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    // Grown about its centre to at least `least` in each direction.
    UIRectF atLeast(glm::vec2 least) const;
};

// Placement inside the parent's rectangle (or the screen's canvas for a root).
// anchors are fractions of the parent (0,0 top-left); offset moves the pivot from the anchor point.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 offset{0.0f};
    glm::vec2 size{100.0f};  // added to the anchor span
    UIRectF rect() const;

    // Helpers for builders.
    static void place(RectTransform& r, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
        r.anchorMin = r.anchorMax = r.pivot = anchor;
        r.offset = offset;
        r.size = size;
    }
    static void stretch(RectTransform& r, float inset = 0.0f) {
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.pivot = {0.5f, 0.5f};
        r.offset = {0, 0};
        r.size = {-2 * inset, -2 * inset};
    }
};

// Roots with a canvas draw in sortOrder; objects without one draw with order 0.
class Canvas : public Component {
public:
    int sortOrder = 0;
};

class UIImage : public Component {
public:
    enum class Fill { None, Radial360 };  // radial: from the top, clockwise
    glm::vec4 color{1.0f};
    std::shared_ptr<Texture> texture;
    Fill fill = Fill::None;
    // Kept within 0..1 by setFillAmount.
    float fillAmount = 1.0f;
    void setFillAmount(float f) { fillAmount = f < 0 ? 0 : (f > 1 ? 1 : f); }
    float cornerRadius = 0.0f;  // canvas units; 0 = square corners
    // Blocks pointer input to what lies beneath.
    bool raycastTarget = true;
};

class UIText : public Component {
public:
    enum class Align { Left, Center, Right };
    std::string text;  // UTF-8, in English; what is drawn is shown()
    const std::string& shown() const { return tr(text); }
    glm::vec4 color{1.0f};
    float fontSize = 28.0f;  // canvas units
    bool bold = false;
    Align align = Align::Center;
};

class UIButton : public Component {
public:
    std::function<void()> onClick;
    bool interactable = true;
    // Where keyboard focus lands when it first shows on a screen: on its main action, and never by
    // itself on a button that leaves the game for a web page or a store.
    enum class FocusRole { Plain, MainAction, OutsideLink };
    FocusRole focusRole = FocusRole::Plain;
    bool pressed() const { return pressed_; }
    // Set by the UI system while a pointer that went down on this button is still held.
    bool pressed_ = false;
};

// Put on any object of a scene whose arrow keys do something else at times (steering a bus):
// focus moves only while `open` says so. Scenes without one always navigate.
class FocusGate : public Component {
public:
    std::function<bool()> open;
};

// Collects the live UI in hierarchy order and turns pointer input into clicks.
class UISystem {
public:
    // Window size in window units (CSS px in a browser). The reference canvas is scaled to fit
    // the safe part of it, keeping its aspect, and widened or heightened to fill that part.
    void setViewport(glm::ivec2 windowPixels);
    void setSafeArea(SafeArea insets);
    const SafeArea& safeArea() const { return safe_; }
    glm::ivec2 viewport() const { return window_; }
    float scale() const { return scale_; }
    glm::vec2 canvasOrigin() const { return origin_; }
    // The screen's canvas in canvas units: at least the reference canvas, origin top-left.
    const UIRectF& canvasRect() const { return canvas_; }
    // Where a finger presses `r`: its rectangle grown to a finger's reach, if smaller.
    UIRectF touchRect(const RectTransform& r) const;
    glm::vec2 toCanvas(glm::vec2 windowPixel) const;
    glm::vec2 toWindow(glm::vec2 canvasPoint) const;

    // Live RectTransforms in draw order (first drawn first); refreshed by collect().
    void collect(Scene& scene);
    const std::vector<RectTransform*>& drawOrder() const { return order_; }

    // The top-most live element under the point that takes pointer input (a button or an
    // image with raycastTarget), or null.
    RectTransform* hit(glm::vec2 canvasPoint) const;
    // Presses on down, clicks on release over the same interactable button.
    void processPointer(Scene& scene, const Input& input);
    // Synthetic press of the first live, interactable button on an object with this name.
    bool clickByName(Scene& scene, const std::string& objectName);
    // A button currently held (a finger on the steering wheel, say), if any: the latest pressed.
    UIButton* heldButton() const;
    // Where the pointer holding `b` is now (window pixels), or null when nothing holds it. Each
    // finger holds its own button, so gas and steering work at once.
    const glm::vec2* heldPointer(const UIButton* b) const;
    bool pointerOverUI() const { return pointerOverUI_; }

    // Keyboard and gamepad focus among the buttons a tap could reach now (live, interactable,
    // top-most at their centre). Arrows or the d-pad show the focus and move it to the nearest
    // button that way; Enter or A presses it. A pointer press hides it again. Shown anew, or when
    // its button is gone, it goes to the screen's main action, else to the nearest button that is
    // not an outside link.
    void processFocus(Scene& scene, const Input& input);
    // The focused button while the focus is shown, else null; the renderer rings it.
    UIButton* focused() const;
    // Enter pressed the focused button this frame: key shortcuts leave it alone.
    bool focusTookEnter() const { return focusTookEnter_; }
    // Buttons that focus can land on, in draw order; valid after collect().
    std::vector<UIButton*> focusable() const;
    bool takesFocus(const UIButton& b) const;
    // Where an arrow that way ((-1, 0) left … (0, 1) down) takes the focus from `from`, among
    // `among`; `from` itself when nothing lies that way.
    static UIButton* neighbour(const std::vector<UIButton*>& among, UIButton* from, glm::vec2 dir);
    // Where the focus lands when it is placed anew, `near` being where it was last.
    static UIButton* firstFocus(const std::vector<UIButton*>& among, glm::vec2 near);

private:
    glm::ivec2 window_{1280, 720};
    SafeArea safe_;
    float scale_ = 1.0f;
    glm::vec2 origin_{0.0f};
    UIRectF canvas_{0, 0, kCanvasWidth, kCanvasHeight};
    std::vector<RectTransform*> order_;
    std::vector<GameObject*> roots_;
    // What order_ was made from: while the scene's components, every object's liveness, every
    // parent link and the roots' sort orders are as they were, it still holds.
    struct Made {
        const Scene* scene = nullptr;
        std::uint64_t components = 0, live = 0, links = 0;
        std::vector<int> sortOrders;  // by root, as roots_ holds them
    };
    Made made_;
    bool stillMade(const Scene& scene) const;
    void noteMade(const Scene& scene);
    struct Held {
        Handle<Component> handle;
        UIButton* button = nullptr;
        glm::vec2 position{0.0f};
        std::uint64_t order = 0;
    };
    std::map<int, Held> held_;  // by pointer id
    std::uint64_t presses_ = 0;
    bool pointerOverUI_ = false;
    Handle<Component> focus_;
    glm::vec2 focusAt_{kCanvasWidth * 0.5f, kCanvasHeight * 0.5f};  // where the focus was last, for its successor
    bool focusShown_ = false;
    bool focusTookEnter_ = false;
};

}  // namespace engine
