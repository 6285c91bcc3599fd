// Headers nearly every translation unit includes, compiled once per target.
#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <vector>
