// The handlers of the about tab: the emblem's animation and pointer light,
// and the two links.
#include "app/frm_trevalo.h"

#include "about/emblem_renderer.h"
#include "about/frame_rate_text.h"
#include "about/links.h"
#include "ui/fonts.h"
#include "ui/paint_box.h"

#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstring>

void TfrmTrevalo::Bump(const std::int32_t* lightX, const std::int32_t* lightY) {
    const int w = EmblemBitmap.width();
    const int h = EmblemBitmap.height();
    about::RenderEmblem(emblem, lightX, lightY, EmblemBitmap.bits(), EmblemBitmap.bytesPerLine(), w,
                        h);
    frameRate.frame(timing::ReadTimeStamp(), timing::CpuHz);

    const std::string readout = about::FormatFrameRate(frameRate.FpsValue, decimalSeparator_);
    QImage canvas(EmblemBitmap.bits(), w, h, EmblemBitmap.bytesPerLine(), QImage::Format_RGB32);
    {
        QPainter painter(&canvas);
        painter.setPen(Qt::white);
        painter.setFont(emblemFont_);
        // 25 pixels from the right edge, unless the readout is wider: then
        // it ends at the edge, so its last digit is never cut off.
        const QString text = QString::fromStdString(readout);
        const int left = std::min(w - 25, w - painter.fontMetrics().horizontalAdvance(text));
        painter.drawText(QRect(left, h - 15, w - left, 15),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    }

    measure::Surface& shown = pbxBump->surface();
    const int rows = std::min(h, shown.height());
    const std::size_t bytes = std::size_t(std::min(w, shown.width())) * 4;
    for (int y = 0; y < rows; ++y)
        std::memcpy(shown.bits() + y * shown.bytesPerLine(),
                    EmblemBitmap.bits() + y * EmblemBitmap.bytesPerLine(), bytes);
    pbxBump->changedAll();
}

void TfrmTrevalo::Timer1Timer(Sender) {
    lights.tick(emblem.HalfWidthBytes, emblem.HalfHeight);
    Bump(lights.LightX.data(), lights.LightY.data());
}

void TfrmTrevalo::pbxBumpClick(Sender) {
    if (Timer1->isActive())
        Timer1->stop();
    else
        Timer1->start();
}

void TfrmTrevalo::pbxBumpMouseMove(Sender, Shift, int X, int Y) {
    if (Timer1->isActive())
        return;
    lights.pointerLight(X, Y, pbxBump->width(), pbxBump->height(), EmblemBitmap.width(),
                        EmblemBitmap.height());
    Bump(lights.LightX.data(), lights.LightY.data());
}

void TfrmTrevalo::pctrlTrevaloChange(Sender) {
    // The emblem animates while its own page is on top, wherever the page
    // stands among the tabs.
    if (pctrlTrevalo->currentWidget() == tshAbout)
        Timer1->start();
    else
        Timer1->stop();
}

void TfrmTrevalo::setLinkStyle(QLabel* link, about::FontStyle style) {
    QFont font = link->font();
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    // Moves over the sheet reset both links on every event; most find them
    // as they are already.
    if (font == link->font())
        return;
    link->setFont(font);
    // The link keeps its left edge; the layout pass centres it again on its
    // next run.
    link->resize(QFontMetrics(font).horizontalAdvance(link->text()), link->height());
}

QLabel* TfrmTrevalo::linkLabel(about::Link link) const {
    return link == about::Link::EMail ? lblEMail : Label12;
}

void TfrmTrevalo::restyleLink(about::Link link, about::LinkEvent event) {
    setLinkStyle(linkLabel(link), about::StyleAfter(link, event));
}

void TfrmTrevalo::openLink(about::Link link) {
    const std::string target =
        link == about::Link::EMail ? about::MailTarget() : about::ForumTarget();
    environment_.openUrl(QUrl(QString::fromStdString(target)));
}

void TfrmTrevalo::lblEMailMouseMove(Sender, Shift, int, int) {
    restyleLink(about::Link::EMail, about::LinkEvent::PointerMove);
}

void TfrmTrevalo::lblEMailMouseDown(Sender, Qt::MouseButton, Shift, int, int) {
    restyleLink(about::Link::EMail, about::LinkEvent::ButtonPress);
}

void TfrmTrevalo::lblEMailMouseUp(Sender, Qt::MouseButton, Shift, int, int) {
    restyleLink(about::Link::EMail, about::LinkEvent::ButtonRelease);
}

void TfrmTrevalo::lblEMailClick(Sender) {
    openLink(about::Link::EMail);
}

void TfrmTrevalo::Label12MouseMove(Sender, Shift, int, int) {
    restyleLink(about::Link::Forum, about::LinkEvent::PointerMove);
}

void TfrmTrevalo::Label12MouseDown(Sender, Qt::MouseButton, Shift, int, int) {
    restyleLink(about::Link::Forum, about::LinkEvent::ButtonPress);
}

void TfrmTrevalo::Label12MouseUp(Sender, Qt::MouseButton, Shift, int, int) {
    restyleLink(about::Link::Forum, about::LinkEvent::ButtonRelease);
}

void TfrmTrevalo::Label12Click(Sender) {
    openLink(about::Link::Forum);
}

void TfrmTrevalo::tshAboutMouseMove(Sender, Shift, int, int) {
    restyleLink(about::Link::EMail, about::LinkEvent::BareSheetMove);
    restyleLink(about::Link::Forum, about::LinkEvent::BareSheetMove);
}
