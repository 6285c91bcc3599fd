/*
 * Keeps a picture either ready or as a function, in state that every copy shares; the first get()
 * from any thread runs the function once under the once_flag, and later calls return the kept
 * image.
 */
#include "host/model/LazyPicture.h"

#include <mutex>

namespace host {

struct LazyPicture::State {
    std::once_flag drawn;
    std::function<QImage()> draw;  // cleared once it has drawn
    QImage image;
    QSize size;  // invalid: as the image, once drawn
};

LazyPicture::LazyPicture(QImage ready) : m_state(std::make_shared<State>())
{
    m_state->image = std::move(ready);
}

LazyPicture::LazyPicture(std::function<QImage()> draw, QSize size) : m_state(std::make_shared<State>())
{
    m_state->draw = std::move(draw);
    m_state->size = size;
}

QSize LazyPicture::size() const
{
    return m_state && m_state->size.isValid() ? m_state->size : get().size();
}

const QImage& LazyPicture::get() const
{
    static const QImage none;
    if (!m_state)
        return none;
    State& s = *m_state;
    std::call_once(s.drawn, [&s] {
        if (s.draw) {
            s.image = s.draw();
            // Dropping the function frees whatever it captured once the image is kept.
            s.draw = nullptr;
        }
    });
    return s.image;
}

}  // namespace host
