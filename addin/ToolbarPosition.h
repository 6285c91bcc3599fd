#pragma once
// Where the toolbar's remembered position lives in the per-user settings.
#include <QString>

inline const QString kToolBarPositionSection = QStringLiteral("ToolBarPosition");
inline const QString kPositionKey = QStringLiteral("Position");
inline const QString kLeftKey = QStringLiteral("Left");
inline const QString kTopKey = QStringLiteral("Top");
inline const QString kRowIndexKey = QStringLiteral("RowIndex");
