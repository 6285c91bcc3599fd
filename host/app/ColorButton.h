#pragma once
// A button showing a colour; pressing it lets the user choose another one.
#include <cstdint>
#include <QColor>
#include <QToolButton>

namespace desktop {

// Colours of the object model (red in the low byte) and Qt colours.
QColor toQColor(int32_t rgb);
int32_t toRgb(const QColor& color);

class ColorButton : public QToolButton {
    Q_OBJECT
public:
    explicit ColorButton(const QString& objectName, QWidget* parent = nullptr);
    int32_t rgb() const { return m_rgb; }
    void setRgb(int32_t rgb);

signals:
    void colorChanged(int32_t rgb);

private:
    void choose();
    int32_t m_rgb = 0;
};

}  // namespace desktop
