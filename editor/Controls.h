// SPDX-License-Identifier: GPL-3.0-or-later
// The small controls the editor window is built from, shaped after the
// components it was designed with: a picture with its own canvas, a panel and
// a bevel line, a flat toolbar with separators, flat picture buttons and
// fixed-size labels.
#pragma once
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QToolButton>
#include <QWidget>

// A picture control that keeps what was drawn on its canvas until drawn over.
// While a mouse button is held it keeps the mouse, so moves report positions
// outside it too.
class TPicture : public QWidget {
    Q_OBJECT
public:
    TPicture(QWidget* parent, const QString& name, QRect geometry);

    // Replaces the whole picture.
    void SetPicture(const QImage& picture);
    // Draws picture with its top left corner at (x, y) of the canvas.
    void Draw(int x, int y, const QImage& picture);
    const QImage& Canvas() const { return canvas; }
    // A frame drawn over the canvas (not into it), such as the keyboard
    // cursor; an empty rectangle draws none.
    void SetHighlight(const QRect& rect);
    const QRect& Highlight() const { return highlight; }

    int Tag = 0;
    // The keyboard modifiers held at the last mouse press.
    Qt::KeyboardModifiers PressModifiers;

signals:
    void MouseDown(Qt::MouseButton button, int x, int y);
    void MouseMove(int x, int y);
    void MouseUp(Qt::MouseButton button, int x, int y);
    // Left button pressed and released over the picture.
    void Click();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage canvas;
    QRect highlight;
};

// A raised panel; a left click on its face (not on a child) is reported.
class TPanel : public QFrame {
    Q_OBJECT
public:
    TPanel(QWidget* parent, const QString& name, QRect geometry);
signals:
    void Click();
protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// An etched line along the top of its rectangle.
class TBevel : public QWidget {
public:
    TBevel(QWidget* parent, const QString& name, QRect geometry);
protected:
    void paintEvent(QPaintEvent*) override;
};

// A flat picture button: raised only under the mouse, hint shown as a
// tooltip, never taking the keyboard focus.
QToolButton* FlatButton(QWidget* parent, const QString& name, QRect geometry, const QImage& picture,
                        int pictureSize, const QString& hint);

// A flat toolbar without edges: buttons of 40 x 40 laid left to right,
// separators drawn as an etched upright line.
class TToolBar : public QWidget {
public:
    TToolBar(QWidget* parent, const QString& name, QRect geometry);
    void AddSeparator(int width = 8);
    QToolButton* AddButton(const QString& name, const QImage& picture, const QString& hint);
protected:
    void paintEvent(QPaintEvent*) override;
private:
    int next = 0;
    QList<int> separators;  // centre of each separator
};

// A fixed-size label with its text centred; a text too long for it is shown
// shortened in the middle (text() keeps it whole).
class TLabel : public QLabel {
public:
    TLabel(QWidget* parent, const QString& name, QRect geometry);
protected:
    void paintEvent(QPaintEvent*) override;
};
