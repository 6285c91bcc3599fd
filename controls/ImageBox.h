#pragma once
#include "common/services/Picture.h"

#include <QWidget>

// What an ImageBox shows under a picture with see-through parts.
enum class ImageBackdrop {
    None,  // the parent shows through
    Checkerboard,  // a light checkerboard, so that a see-through picture never looks empty
};

// A picture surface: shows a picture, stretched to its size or at its own size, with an optional
// single-line border. It never takes the focus; mouse events reach it like any widget.
class ImageBox : public QWidget {
    Q_OBJECT
public:
    explicit ImageBox(QWidget* parent = nullptr);

    const ::Picture& Picture() const { return m_picture; }
    // Without stretching the box takes the picture's size.
    void setPicture(const ::Picture& picture);
    void setStretch(bool stretch);
    // 0 none, 1 a single line.
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    void setBackdrop(ImageBackdrop backdrop);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ::Picture m_picture;
    bool m_stretch = false;
    int m_borderStyle = 0;
    ImageBackdrop m_backdrop = ImageBackdrop::None;
};
