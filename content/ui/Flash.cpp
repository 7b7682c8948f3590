#include "content/ui/Flash.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace content::ui {

void Flash::show(const std::string& message) {
    if (text) text->text = message;
    shownAt_ = time().unscaledTime;
    gameObject().setActive(true);
}

void Flash::update() {
    if (time().unscaledTime - shownAt_ >= seconds) gameObject().setActive(false);
}

}  // namespace content::ui
