#pragma once
// A drawing's rows as the replacement dialog's "Přidat" gives them for the whole drawing: one
// row per distinct fill (the add-in's grouping, exactly), in the dialog's order, each with the
// fill record captured from its first object, its objects and its fill key.
#include <memory>
#include <QList>
#include <QString>
#include <vector>

class CFill;

namespace word {
class Application;
class Document;
class Shape;
}  // namespace word

namespace cli {

struct FillRow {
    std::shared_ptr<CFill> fill;
    QList<std::shared_ptr<word::Shape>> shapes;
    QString key;
};

// The rows of every object of the document (groups opened up). Throws Error when the host
// refuses a fill record (the failure's report is the message).
std::vector<FillRow> CollectRows(word::Document& document);

// "Pře&barvit" for the rows whose fill record changed: each gives its new fill to its
// objects (found again by name) and takes it as its current one. Returns the rows changed;
// throws Error when the host refuses.
int Discolour(word::Document& document, std::vector<FillRow>& rows);

}  // namespace cli
