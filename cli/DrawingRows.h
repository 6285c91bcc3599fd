#pragma once
// A drawing's rows as the replacement dialog's "Přidat" gives them for the whole drawing: one
// row per distinct fill (the add-in's grouping, exactly), in the dialog's order, each with the
// fill record captured from its first object, its objects and its fill key.
#include <cstdint>
#include <memory>
#include <QString>
#include <vector>

class CFill;

namespace host {
class DocumentModel;
class HostApplication;
struct ShapeNode;
}  // namespace host

namespace cli {

struct FillRow {
    std::shared_ptr<CFill> fill;
    std::vector<host::ShapeNode*> shapes;  // objects of the document, groups opened up
    // For each of the shapes, the place in `shapes` of the first one whose stored fill is
    // identical to its own (its own place when it is that first one).
    std::vector<uint32_t> firstAlike;
    QString key;
};

// The rows of every object of the document (groups opened up). Throws Error when the host
// refuses a fill record (the failure's report is the message).
std::vector<FillRow> CollectRows(host::HostApplication& app, const std::shared_ptr<host::DocumentModel>& document);

// "Pře&barvit" for the rows whose fill record changed: each gives its new fill to its
// objects and takes it as its current one. Returns the rows changed; throws Error when the
// host refuses. A change turns identical fills into identical fills, so the fill record is
// given to the first object of each identical fill only, and the others take that one's
// new fill.
int Recolour(host::HostApplication& app, const std::shared_ptr<host::DocumentModel>& document,
              std::vector<FillRow>& rows);

}  // namespace cli
