/*
 * Re-sorts a list widget's items by their text with a collator for the user's locale. Every item
 * is taken out and added back in the new order while signals are blocked, and the item that was
 * current is made current again.
 */
#include "palette/PaletteListOrder.h"

#include <algorithm>
#include <QCollator>
#include <QListWidget>
#include <QSignalBlocker>

void SortByUserLanguage(QListWidget& list)
{
    const QSignalBlocker blocker(&list);
    QListWidgetItem* current = list.currentItem();
    QList<QListWidgetItem*> items;
    while (list.count() > 0)
        items.append(list.takeItem(0));
    const QCollator collator;  // the default locale: the user's language
    std::stable_sort(items.begin(), items.end(), [&](const QListWidgetItem* a, const QListWidgetItem* b) {
        return collator.compare(a->text(), b->text()) < 0;
    });
    for (QListWidgetItem* item : items)
        list.addItem(item);
    if (current)
        list.setCurrentItem(current);
}
