/*
 * Gives the about page's two links their font styles and targets. StyleAfter rebuilds from
 * BaseStyle for every event, so styles never stack: a press after a move gives italic without
 * underline.
 */
#include "about/links.h"

#include "about/about_texts.h"

namespace about {

FontStyle BaseStyle(Link link) {
    return FontStyle{.bold = link == Link::Forum};
}

FontStyle StyleAfter(Link link, LinkEvent event) {
    FontStyle style = BaseStyle(link);
    switch (event) {
    case LinkEvent::PointerMove:
        style.underline = true;
        break;
    case LinkEvent::ButtonPress:
        style.italic = true;
        break;
    case LinkEvent::ButtonRelease:
    case LinkEvent::BareSheetMove:
        break;
    }
    return style;
}

std::string MailTarget() {
    return "mailto:" + std::string(texts::EMailAddress) +
           "?Subject=" + std::string(texts::MailSubject);
}

std::string ForumTarget() {
    return std::string(texts::ForumAddress);
}

} // namespace about
