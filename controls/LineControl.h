#pragma once
#include <cstdint>
#include <QWidget>

// A straight horizontal or vertical line drawn as a part of a control. It takes no input.
class LineControl : public QWidget {
    Q_OBJECT
public:
    // color: an RGB value or a system colour (controls/SystemColor.h).
    LineControl(const QString& name, uint32_t color, QWidget* parent);

    // Places the line from (x1, y1) to (x2, y2), in pixels of the parent, width pixels thick.
    void setLine(int x1, int y1, int x2, int y2, int width = 1);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const uint32_t m_color;
};
