#pragma once
// Documents: the open documents of the host, in order of opening.
#include "host/objectmodel/HostApplication.h"

namespace host {

class HostDocuments : public word::Documents {
public:
    explicit HostDocuments(std::shared_ptr<HostApplication> app) : m_app(std::move(app)) { }
    long Count() override;
    std::shared_ptr<word::Document> Item(long index) override;
    // A visible document becomes the active one; a hidden one does not (Activate does that).
    std::shared_ptr<word::Document> Add(bool Visible = true) override;

private:
    std::shared_ptr<HostApplication> m_app;
};

}  // namespace host
