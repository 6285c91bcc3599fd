/*
 * Implements the application object. It owns the open documents, tracks which one is active and
 * the order of activation, keeps the command bars restored from the normal template, and stores
 * status-bar and cursor values with their histories and listeners. Custom records are spread
 * across the undo stacks of the open documents, and textures are cached weakly by path or paint
 * key.
 */
#include "host/objectmodel/HostApplication.h"

#include "common/services/PaintLibrary.h"

#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

namespace host {

void throwDisconnected()
{
    throw Error(ErrNo::ObjectDisconnected,
                QStringLiteral("Objekt byl odpojen od svého dokumentu (dokument je zavřen)."));
}

HostApplication::HostApplication(HostOptions options) : m_options(std::move(options)), m_bars(CommandBarSet::builtIn())
{
}

HostApplication::~HostApplication()
{
    // Every document still listed is closed before the application goes.
    for (auto& doc : m_documents)
        doc->close();
}

QImage HostApplication::pictureOf(const std::vector<const ShapeNode*>& shapes) const
{
    // Without a ShapePicture callback the host cannot render, so the call throws.
    if (!m_options.ShapePicture)
        throw Error(ErrNo::HostMemberFailed,
                    QStringLiteral("Obrázek objektů nelze vytvořit: hostitel nemá vykreslování."));
    return m_options.ShapePicture(shapes);
}

std::shared_ptr<HostApplication> HostApplication::create(HostOptions options)
{
    auto app = std::shared_ptr<HostApplication>(new HostApplication(std::move(options)));
    const QString path = app->m_options.NormalTemplatePath;
    // No path, or no file at the path, leaves the built-in bars; a file that exists but cannot be
    // opened, or a parse error in restore, throws out of create.
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw Error(ErrNo::PathFileAccess, QStringLiteral("Normální šablonu „%1“ nelze přečíst.").arg(path));
        app->m_bars.restore(file.readAll());
    }
    return app;
}

std::shared_ptr<word::Document> HostApplication::ActiveDocument()
{
    if (!m_active)
        throw Error(ErrNo::HostMemberFailed, QStringLiteral("Není otevřen žádný dokument."));
    return document(m_active);
}

void HostApplication::setStatusBar(const QString& rawText)
{
    // The text is copied into host-owned memory before it is stored, added to the history and
    // passed to each listener in the order the listeners were added.
    const QString text = ownText(rawText);
    m_statusBar = text;
    m_statusHistory.append(text);
    for (auto& listener : m_statusListeners)
        listener(text);
}

void HostApplication::addStatusListener(std::function<void(const QString&)> listener)
{
    m_statusListeners.push_back(std::move(listener));
}

void HostApplication::setCursorValue(int cursor)
{
    m_cursor = cursor;
    m_cursorHistory.push_back(cursor);
    for (auto& listener : m_cursorListeners)
        listener(cursor);
}

void HostApplication::addCursorListener(std::function<void(int)> listener)
{
    m_cursorListeners.push_back(std::move(listener));
}

std::shared_ptr<DocumentModel> HostApplication::newDocument(bool visible, const QString& name)
{
    // The counter advances only when a name is generated, so passing a name skips no number.
    const QString docName = name.isEmpty() ? QStringLiteral("Dokument%1").arg(m_documentNumber++) : name;
    auto doc = std::make_shared<DocumentModel>(docName, visible);
    doc->undoStack().setEnabled(m_options.RecordUndo);
    m_documents.push_back(doc);
    if (visible)
        activate(doc);
    return doc;
}

void HostApplication::activate(const std::shared_ptr<DocumentModel>& document)
{
    if (!document || document->closed())
        throwDisconnected();
    m_active = document;
    // Expired entries and earlier entries for this document are dropped before it is pushed, so
    // the list holds each document once, most recent last.
    m_activation.erase(std::remove_if(m_activation.begin(), m_activation.end(),
                                      [&](const std::weak_ptr<DocumentModel>& w) {
                                          auto d = w.lock();
                                          return !d || d == document;
                                      }),
                       m_activation.end());
    m_activation.push_back(document);
}

void HostApplication::closeDocument(DocumentModel& document)
{
    // A document this application does not list is ignored; keep holds it alive through close and
    // erase.
    auto keep = modelOf(document);
    if (!keep)
        return;
    document.close();
    m_documents.erase(std::remove(m_documents.begin(), m_documents.end(), keep), m_documents.end());
    if (m_active == keep) {
        // Invisible documents never take over; if no visible one is left, no document is active.
        m_active.reset();
        // The most recently active document still open (visible ones first) takes over.
        for (auto it = m_activation.rbegin(); it != m_activation.rend() && !m_active; ++it)
            if (auto d = it->lock(); d && !d->closed() && d->visible())
                m_active = d;
        // Otherwise the last visible document listed takes over.
        for (auto it = m_documents.rbegin(); it != m_documents.rend() && !m_active; ++it)
            if ((*it)->visible())
                m_active = *it;
    }
    // The closed document leaves the activation list, along with entries whose documents are gone.
    m_activation.erase(std::remove_if(m_activation.begin(), m_activation.end(),
                                      [&](const std::weak_ptr<DocumentModel>& w) {
                                          auto d = w.lock();
                                          return !d || d == keep;
                                      }),
                       m_activation.end());
}

std::shared_ptr<DocumentModel> HostApplication::modelOf(const DocumentModel& document) const
{
    for (auto& d : m_documents)
        if (d.get() == &document)
            return d;
    return nullptr;
}

std::shared_ptr<word::Shape> HostApplication::shape(const QString& name)
{
    if (!m_active)
        throw Error(ErrNo::HostMemberFailed, QStringLiteral("Není otevřen žádný dokument."));
    ShapeNode* node = m_active->find(name);
    if (!node)
        throw Error(ErrNo::HostMemberFailed, QStringLiteral("Objekt s názvem „%1“ v dokumentu není.").arg(name));
    return shape(m_active, *node);
}

void HostApplication::setChooser(int id, Chooser chooser)
{
    // At most one chooser per id: the old one is removed first, and a null chooser only removes
    // it.
    m_choosers.erase(std::remove_if(m_choosers.begin(), m_choosers.end(), [id](auto& c) { return c.first == id; }),
                     m_choosers.end());
    if (chooser)
        m_choosers.emplace_back(id, std::move(chooser));
}

bool HostApplication::runChooser(int id)
{
    for (auto& [chooserId, chooser] : m_choosers) {
        if (chooserId != id)
            continue;
        // The copy keeps the function alive if setChooser erases the entry while it runs; only the
        // first chooser with the id runs, and an unknown id returns false.
        Chooser run = chooser;  // the chooser may replace itself
        auto selection = Selection()->ShapeRange();
        return run(*selection);
    }
    return false;
}

void HostApplication::saveNormalTemplate()
{
    m_faults.checkCall("NormalTemplate.Save");
    if (!m_options.NormalTemplatePath.isEmpty()) {
        QSaveFile file(m_options.NormalTemplatePath);
        // QSaveFile writes to a temporary file and replaces the template only on commit, so a
        // failed write leaves the old file in place.
        if (!file.open(QIODevice::WriteOnly) || file.write(m_bars.save()) < 0 || !file.commit())
            throw Error(ErrNo::PathFileAccess,
                        QStringLiteral("Normální šablonu „%1“ nelze uložit.").arg(m_options.NormalTemplatePath));
    }
    // Counted even when no path is set and nothing is written.
    ++m_templateSaves;
}

void HostApplication::execute(ControlData& control)
{
    // Plain buttons go to their click handlers; any other id runs the chooser registered for it,
    // and the chooser's result is not used.
    if (control.id == word::control::Button)
        click(control);
    else
        runChooser(control.id);
}

void HostApplication::beginCustomRecord(const QString& name)
{
    if (m_recordDepth++ > 0)
        return;
    // Every open document: a run may change a drawing that is not the active one. A document
    // the run does not change keeps no step.
    m_recordDocuments.clear();
    // Documents opened later in the run are not in this list, so they record each change as its
    // own step.
    for (const auto& doc : m_documents) {
        doc->undoStack().beginRecord(name);
        m_recordDocuments.push_back(doc);
    }
}

void HostApplication::endCustomRecord()
{
    if (m_recordDepth == 0)
        return;
    if (--m_recordDepth > 0)
        return;
    // Weak pointers, so a document closed or destroyed during the run is skipped.
    for (const auto& weak : m_recordDocuments)
        if (auto doc = weak.lock(); doc && !doc->closed())
            doc->undoStack().endRecord();
    m_recordDocuments.clear();
}

std::shared_ptr<const FillImage> HostApplication::loadTexture(const QString& file)
{
    if (IsPaintKey(file)) {
        // A paint server's fill: its description, from whichever drawing or palette knew it.
        if (auto cached = m_textures.value(file).lock())
            return cached;
        const QString description = PaintDescription(file);
        std::shared_ptr<const FillImage> texture =
            description.isEmpty() || !m_options.PaintTexture ? nullptr : m_options.PaintTexture(description);
        if (!texture)
            throw Error(ErrNo::FileNotFound, QStringLiteral("Soubor textury „%1“ nebyl nalezen.").arg(file));
        m_textures.insert(file, texture);
        return texture;
    }
    const QString path = QFileInfo(file).absoluteFilePath();
    // Cached file textures are keyed by absolute path and reused only while the file still exists.
    if (auto cached = m_textures.value(path).lock(); cached && QFileInfo(path).exists())
        return cached;
    // A missing file or a directory gives FileNotFound; a file that decodes to no image gives
    // PathFileAccess with the reader's message.
    if (file.isEmpty() || !QFileInfo(path).isFile())
        throw Error(ErrNo::FileNotFound, QStringLiteral("Soubor textury „%1“ nebyl nalezen.").arg(file));
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        throw Error(
            ErrNo::PathFileAccess,
            QStringLiteral("Soubor textury „%1“ nelze přečíst jako obrázek (%2).").arg(file, reader.errorString()));
    auto texture = std::make_shared<const FillImage>(FillImage{file, true, std::move(image), nullptr});
    m_textures.insert(path, texture);
    return texture;
}

}  // namespace host
