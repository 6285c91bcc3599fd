/*
 * Builds the notice bar: an information icon, a label that stretches, and a "Načíst je" button
 * that re-emits its press as loadRequested. The bar starts hidden. showFiles shows it for a
 * non-empty list, with one file per line in the label's tool tip, and hides it for an empty list.
 */
#include "host/app/FilesOutsideBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace desktop {

FilesOutsideBar::FilesOutsideBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("barFilesOutside"));
    // A notice, not an error: the colours of an information bar.
    setStyleSheet(QStringLiteral("#barFilesOutside { background: #fff4c4; border-bottom: 1px solid #d9c36a; }"
                                 "#barFilesOutside QLabel { color: #3d3300; }"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    auto* icon = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(size, size));
    m_text = new QLabel(QStringLiteral("Kresba odkazuje na soubory mimo svou složku; nebyly načteny."), this);
    m_text->setObjectName(QStringLiteral("lblFilesOutside"));
    auto* load = new QPushButton(QStringLiteral("Načíst je"), this);
    load->setObjectName(QStringLiteral("btnLoadFilesOutside"));
    layout->addWidget(icon);
    // Stretch factor 1 gives the label all spare width, which pushes the button to the right edge.
    layout->addWidget(m_text, 1);
    layout->addWidget(load);
    connect(load, &QPushButton::clicked, this, &FilesOutsideBar::loadRequested);
    // The bar stays hidden until showFiles gets a non-empty list.
    hide();
}

void FilesOutsideBar::showFiles(const QStringList& files)
{
    // Nothing changes when the list is the same and the bar is already hidden exactly when the
    // list is empty.
    if (files == m_files && isHidden() == files.isEmpty())
        return;
    m_files = files;
    m_text->setToolTip(files.join(QLatin1Char('\n')));
    setVisible(!files.isEmpty());
}

}  // namespace desktop
