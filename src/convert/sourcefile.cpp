/*
 * Holds one source's lines, read from disk or handed in; m_loaded decides whether load() reads at
 * all.
 */
#include "convert/sourcefile.h"

#include "common/textfile.h"

bool SourceFile::load() {
    if (m_loaded) return true;
    TextFile::ReadResult r = TextFile::read(m_path, m_chosen);
    // Set before the failure return, so refusal() describes the latest attempt.
    m_refusal = TextFile::refusalMessage(r.failure);
    if (!r.ok) return false;
    m_lines = std::move(r.lines);
    m_lossy = r.lossy;
    m_encoding = r.encoding;
    m_loaded = true;
    m_readFromFile = true;
    return true;
}

void SourceFile::setLines(QStringList lines) {
    m_lines = std::move(lines);
    m_readFromFile = false;
    m_loaded = true;
}

void SourceFile::setPreparedLines(QStringList lines) {
    m_lines = std::move(lines);
    m_readFromFile = false;
    m_loaded = true;
    m_prepared = true;
}

void SourceFile::unload() {
    // Assigning a new list releases the memory; encoding and lossy flag stay readable.
    m_lines = QStringList();
    m_loaded = false;
    m_prepared = false;
    m_readFromFile = false;
}
