/*
 * Builds a hidden banner under a live holder object, and polls the preferences store's notice to
 * fill it and show it.
 */
#include "content/ui/SaveNotice.h"

#include "engine/prefs/PrefsStore.h"

namespace content::ui {

void SaveNotice::update() {
    std::string notice = prefs().notice();
    if (text && text->text != notice) text->text = notice;
    // Only the child box is switched, since hiding the holder would stop this update; setActive
    // runs only when the state must change.
    if (box && box->activeSelf() == notice.empty()) box->setActive(!notice.empty());
}

SaveNotice& addSaveNotice(Scene& s, GameObject* canvas, float fromTop) {
    GameObject& holder = s.create("SaveNotice", canvas);
    auto& n = holder.addComponent<SaveNotice>();
    // Taps go through it: it must never cost the player a button.
    n.box = &rect(s, &holder, "SaveNoticeBox", {at::top, {0, fromTop}, {620, 44}},
                  {.color = colors::danger, .radius = 12, .blocks = false});
    n.text = &label(s, n.box, "SaveNoticeText", "", {at::center, {0, 0}, {600, 40}}, {.fontSize = 24});
    n.box->setActive(false);
    return n;
}

}  // namespace content::ui
