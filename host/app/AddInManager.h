#pragma once
// Tools › Add-ins: the registered add-ins with their friendly names and descriptions; checking
// one loads and connects it, unchecking disconnects and unloads it.
#include <QDialog>

class QLabel;
class QListWidget;
class QListWidgetItem;

namespace host {
class AddIns;
}

namespace desktop {

class AddInManager : public QDialog {
    Q_OBJECT
public:
    AddInManager(host::AddIns& addIns, QWidget* parent = nullptr);
    QListWidget* list() const { return m_list; }

private:
    void fill();
    void itemChanged(QListWidgetItem* item);
    void showDescription();

    host::AddIns& m_addIns;
    QListWidget* m_list;
    QLabel* m_description;
    QLabel* m_module;
    bool m_filling = false;
};

}  // namespace desktop
