#pragma once
// A picture that may be given as a way to draw it: drawn the first time it is asked for and
// kept from then on. Reading a drawing makes many pictures (pattern tiles, decoded images)
// that nothing may ever look at; they cost nothing until something does.
#include <functional>
#include <memory>
#include <QImage>

namespace host {

class LazyPicture {
public:
    LazyPicture() = default;  // no picture: a null image
    explicit LazyPicture(QImage ready);
    // size: the picture's size when it is known before it is drawn.
    explicit LazyPicture(std::function<QImage()> draw, QSize size = QSize());

    // The picture, drawn on the first call when it was given as a drawing; callers on several
    // threads draw it once. Copies share it, drawn or not.
    const QImage& get() const;
    const QImage& operator*() const { return get(); }
    const QImage* operator->() const { return &get(); }
    // The picture's size, without drawing it when that was known beforehand; a null
    // picture's is empty.
    QSize size() const;
    // Whether a picture or a drawing of one was given (a drawing may still give a null image).
    explicit operator bool() const { return m_state != nullptr; }

private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace host
