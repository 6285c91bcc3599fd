#pragma once
#include "common/services/Picture.h"

#include <array>
#include <cstdint>
#include <QFont>
#include <QImage>
#include <QLine>
#include <QString>
#include <QWidget>

class ImageBox;
class PropertyBag;
class QPainter;

// A push button that never takes the keyboard focus: clicking it leaves the focus where it was.
// It shows its caption drawn on its surface, or a centred picture (a separate one while
// disabled), and draws its own raised and pressed edges in the desktop's system colours.
//
// Parts (object names): img, the mouse surface covering the whole button, with a single-line
// border while pressed; imgE and imgD, the enabled and disabled pictures (made when a picture is
// first set).
class NoFocusButton : public QWidget {
    Q_OBJECT
public:
    explicit NoFocusButton(QWidget* parent = nullptr);

    // Caption colour (an RGB value or a system colour); takes effect at the next painting.
    uint32_t ForeColor() const { return m_foreColor; }
    void setForeColor(uint32_t color);
    // Enabled and Font are QWidget's own state; these setters also tell the container that the
    // property changed (Qt's setEnabled and setFont, which they call, are not virtual).
    bool Enabled() const { return isEnabled(); }
    void setEnabledAndNotify(bool enabled);
    QFont Font() const { return font(); }
    void setFontAndNotify(const QFont& font);
    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    // The picture shown while enabled, centred where it is when set.
    ::Picture Picture() const;
    void setPicture(const ::Picture& picture);
    // The picture shown while disabled, centred where it is when set.
    ::Picture DisabledPicture() const;
    void setDisabledPicture(const ::Picture& picture);

    // Property persistence with the container: a new control, loading, saving.
    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    // Draws the caption anew (normal, or twice offset while disabled). A failure is reported
    // with Abort/Retry/Ignore.
    void UserControl_Paint();

    bool isPressed() const { return m_pressed; }
    QSize sizeHint() const override;

signals:
    void Click();
    void DblClick();
    void KeyDown(int16_t KeyCode, int16_t Shift);
    void KeyPress(int16_t KeyAscii);
    void KeyUp(int16_t KeyCode, int16_t Shift);
    void MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    // A property was set (the container knows to save it).
    void PropertyChanged(const QString& PropertyName);

protected:
    // Prints the caption once at a point (top left of the text) in a colour.
    virtual void PrintCaption(QPainter& painter, QPointF at, const QColor& color);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    struct EdgeLine {
        QLine line;
        uint32_t color;
        int width;
        bool visible = true;
    };
    enum Edge { LineLeft, LineTop, LineRight, LineBottom, LineRight2, LineBottom2, EdgeCount };

    QFont ambientFont() const;
    void placeEdges();
    void showPressed(bool pressed);
    void makePictures();
    void centre(ImageBox* image);
    void img_Mouse(QEvent* event);

    uint32_t m_foreColor;
    QString m_caption;
    bool m_pressed = false;
    bool m_doubleClicked = false;
    QImage m_surface;
    std::array<EdgeLine, EdgeCount> m_edges;
    ImageBox* m_img;
    // Made with the first picture set (a button with a caption has none).
    ImageBox* m_imgE = nullptr;
    ImageBox* m_imgD = nullptr;
};
