#pragma once
class QListWidget;

// Puts a list of palette names in the order of the user's language ("Šedá škála" before
// "Západ slunce" in Czech), keeping its current item and sending no signals.
void SortByUserLanguage(QListWidget& list);
