// SPDX-License-Identifier: GPL-3.0-or-later
#include "Controls.h"

#include <QMouseEvent>
#include <QPainter>

// Fixed-geometry widgets that paint themselves and turn raw mouse events into simple signals. A
// picture draws into an off-screen image first, and painting only copies the exposed part of that
// image to the screen, so drawn content survives repaints without the caller's help. The highlight
// is kept apart and laid over the copy, so moving it never damages the image. Toolbars place their
// items with a running offset, so the order of the add calls is the order on screen.
TPicture::TPicture(QWidget* parent, const QString& name, QRect geometry)
    : QWidget(parent), canvas(geometry.size(), QImage::Format_RGB32)
{
    setObjectName(name);
    setGeometry(geometry);
    canvas.fill(Qt::white);
    // Qt then skips erasing the background, which works because the canvas has no alpha and is as
    // large as the widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPicture::SetPicture(const QImage& picture)
{
    canvas.fill(palette().color(QPalette::Window));
    Draw(0, 0, picture);
}

void TPicture::Draw(int x, int y, const QImage& picture)
{
    // A null picture leaves the canvas as it is and schedules no repaint.
    if (picture.isNull()) return;
    QPainter painter(&canvas);
    painter.drawImage(x, y, picture);
    update(QRect(QPoint(x, y), picture.size()));
}

void TPicture::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), canvas, event->rect());
    if (!highlight.isEmpty()) {
        // Two rings, dark and light, so the frame shows on every tile.
        painter.setPen(QPen(QColor(20, 20, 20), 3));
        // The inset keeps the wide pen inside the rectangle: for a 38-pixel tile at 0 the outline
        // runs from 1 to 36, and the 3-pixel pen covers 0 to 37.
        painter.drawRect(highlight.adjusted(1, 1, -2, -2));
        painter.setPen(QPen(QColor(255, 230, 60), 1));
        painter.drawRect(highlight.adjusted(1, 1, -2, -2));
    }
}

void TPicture::SetHighlight(const QRect& rect)
{
    if (rect == highlight) return;
    // The old area must be scheduled before the field is overwritten, or the previous frame would
    // stay on screen.
    update(highlight.adjusted(-2, -2, 2, 2));
    highlight = rect;
    update(highlight.adjusted(-2, -2, 2, 2));
}

void TPicture::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Stored before the signal, which carries no modifiers: TMainForm::BkgMouseDown reads them
    // from here.
    PressModifiers = event->modifiers();
    emit MouseDown(event->button(), at.x(), at.y());
}

void TPicture::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit MouseMove(at.x(), at.y());
}

void TPicture::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit MouseUp(event->button(), at.x(), at.y());
    // The held mouse can be released outside the picture, so the position is tested; Click follows
    // MouseUp.
    if (event->button() == Qt::LeftButton && rect().contains(at)) emit Click();
}

TPanel::TPanel(QWidget* parent, const QString& name, QRect geometry) : QFrame(parent)
{
    setObjectName(name);
    setGeometry(geometry);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
}

void TPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Click();
}

TBevel::TBevel(QWidget* parent, const QString& name, QRect geometry) : QWidget(parent)
{
    setObjectName(name);
    setGeometry(geometry);
}

void TBevel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, 1, width() - 1, 1);
}

QToolButton* FlatButton(QWidget* parent, const QString& name, QRect geometry, const QImage& picture,
                        int pictureSize, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(QIcon(QPixmap::fromImage(picture)));
    button->setIconSize(QSize(pictureSize, pictureSize));
    button->setToolTip(hint);
    return button;
}

TToolBar::TToolBar(QWidget* parent, const QString& name, QRect geometry) : QWidget(parent)
{
    setObjectName(name);
    setGeometry(geometry);
}

void TToolBar::AddSeparator(int width)
{
    // From offset 0, a width of 15 puts the centre at 7 and the next item at 15.
    separators.append(next + width / 2);
    next += width;
}

QToolButton* TToolBar::AddButton(const QString& name, const QImage& picture, const QString& hint)
{
    QToolButton* button = FlatButton(this, name, QRect(next, 0, 40, 40), picture, 32, hint);
    next += 40;
    return button;
}

void TToolBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int x : separators) {
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(x - 1, 4, x - 1, height() - 5);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(x, 4, x, height() - 5);
    }
}

TLabel::TLabel(QWidget* parent, const QString& name, QRect geometry) : QLabel(parent)
{
    setObjectName(name);
    setGeometry(geometry);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

void TLabel::paintEvent(QPaintEvent* event)
{
    // Eliding treats the text as one line, so text with line breaks goes to QLabel even when too
    // wide.
    if (text().contains(QLatin1Char('\n')) || fontMetrics().horizontalAdvance(text()) <= width()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), alignment(), fontMetrics().elidedText(text(), Qt::ElideMiddle, width()));
}
