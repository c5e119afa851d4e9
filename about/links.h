#pragma once

#include <string>

namespace about {

// A font style as a set of flags.
struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const FontStyle&) const = default;
};

// The two links of the about page: the author's e-mail address (lblEMail)
// and the forum's name (Label12).
enum class Link { EMail, Forum };

enum class LinkEvent {
    PointerMove,   // over the link, or anywhere while it holds the pointer
    ButtonPress,   // any button, on the link
    ButtonRelease, // any button, over the link or after a left press on it
    BareSheetMove, // over the bare about sheet or thanks box: every link resets
};

// The style a link has at start and returns to: regular for the address,
// bold for the forum.
FontStyle BaseStyle(Link link);

// The whole style that the event gives the link, whatever it had before:
// the base style plus underline while the pointer moves over it, plus italic
// while a button is pressed on it, the base style after a release or a move
// over the bare sheet.
FontStyle StyleAfter(Link link, LinkEvent event);

// "mailto:" + address + "?Subject=Kestovan": a new message to the author.
std::string MailTarget();
// The forum's web page.
std::string ForumTarget();

} // namespace about
