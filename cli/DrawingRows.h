#pragma once
// A drawing's rows as the replacement dialog's "Přidat" gives them for the whole drawing: one
// row per distinct fill (the add-in's grouping, exactly), in the dialog's order, each with the
// fill record captured from its first object, its objects and its fill key.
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
    QString key;
};

// The rows of every object of the document (groups opened up). Throws Error when the host
// refuses a fill record (the failure's report is the message).
std::vector<FillRow> CollectRows(host::HostApplication& app, const std::shared_ptr<host::DocumentModel>& document);

// "Pře&barvit" for the rows whose fill record changed: each gives its new fill to its
// objects and takes it as its current one. Returns the rows changed; throws Error when the
// host refuses.
int Discolour(host::HostApplication& app, const std::shared_ptr<host::DocumentModel>& document,
              std::vector<FillRow>& rows);

}  // namespace cli
