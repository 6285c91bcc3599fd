#pragma once
#include <QRectF>

class QWidget;

// Dialog geometry kept in twips: each placed control remembers its twips rectangle (relative to
// its container) and takes the pixel geometry converted from it, so the layout arithmetic runs
// in twips without rounding drift and tests read back exactly what the dialog computed.

// Places w at (left, top) with the size width × height, all in twips.
void SetTwips(QWidget* w, double left, double top, double width, double height);
void SetTwipsLeft(QWidget* w, double left);
void SetTwipsTop(QWidget* w, double top);
void SetTwipsWidth(QWidget* w, double width);
void SetTwipsHeight(QWidget* w, double height);
// The rectangle last given to w (its pixel geometry in twips when none was given).
QRectF Twips(const QWidget* w);
// The inner (client) size in twips: a placed container's given size, a window's from its pixels.
double InnerTwipsWidth(const QWidget* w);
double InnerTwipsHeight(const QWidget* w);
