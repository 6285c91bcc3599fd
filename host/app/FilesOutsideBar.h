#pragma once
// The bar above the drawing when the drawing names files outside its folder that were left
// out (host/formats/io/DrawingFolder.h): it says so, lists them in its tool tip, and offers
// to load them for this drawing.
#include <QFrame>
#include <QStringList>

class QLabel;

namespace desktop {

class FilesOutsideBar : public QFrame {
    Q_OBJECT
public:
    explicit FilesOutsideBar(QWidget* parent = nullptr);

    // Shown for a drawing that left files out (their addresses), hidden for none.
    void showFiles(const QStringList& files);

signals:
    // "Načíst je": open the drawing again with the files outside its folder.
    void loadRequested();

private:
    QLabel* m_text = nullptr;
    QStringList m_files;
};

}  // namespace desktop
