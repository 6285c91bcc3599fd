#pragma once
// A drawing's rows as the replacement dialog's "Přidat" gives them for the whole drawing, and
// "Pře&barvit" of them: the replacement model's own collect and recolour, run without a
// window (failures reported on the program's message boxes become errors).
#include "replace/ReplacementRows.h"

#include <memory>

namespace host {
class DocumentModel;
class HostApplication;
}  // namespace host

namespace cli {

// The rows of every object of the document (groups opened up), one per distinct fill, in the
// dialog's order, each marked, with its fill record, objects and key. Throws Error when the
// host refuses a fill record (the failure's report is the message).
ReplacementRows CollectRows(host::HostApplication& app, const std::shared_ptr<host::DocumentModel>& document);

// "Pře&barvit": each row whose fill record changed gives its new fill to its objects and takes
// it as its current one. Returns the rows changed; throws Error when the host refuses.
int Recolour(host::HostApplication& app, ReplacementRows& rows);

}  // namespace cli
