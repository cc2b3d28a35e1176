#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// The XML that TTML lyrics are written in, read for what the TTML reader takes from it:
// elements with their qualified names (no namespace processing: "ttm:agent" stays as written),
// attributes, and text with its entity and character references resolved and CDATA sections
// kept. Comments, processing instructions and the XML declaration are passed over.
//
// QXmlStreamReader does the same at several times the cost, and a word-timed TTML lyric is
// nearly all markup. This scanner is strict: whatever it does not know to be well-formed (a
// document type declaration among them) it reports as an error, and the reader then hands the
// file to QXmlStreamReader, whose verdict stands.
class TtmlXml {
  public:
    // Other: a comment, declaration or instruction, which only QXmlStreamReader reports.
    enum Token { StartElement, EndElement, Characters, Error, EndDocument, Other };

    explicit TtmlXml(QStringView text) : m_text(text) {}

    Token readNext();
    bool atEnd() const { return m_state == Done; }
    bool hasError() const { return m_error; }

    // Of the element just started or ended.
    QStringView qualifiedName() const { return m_name; }
    // The value of the first attribute of the element just started whose name, after any
    // prefix, is local; a null string when there is none.
    QString attribute(QStringView local) const;
    // The same, without a copy where the value needs none; valid until the next token.
    QStringView attributeView(QStringView local, QString* scratch) const;
    // The text of a Characters token.
    QStringView text() const { return m_textIsBuffer ? QStringView(m_buffer) : m_textView; }

    // After a StartElement: the text inside the element, its children's included, up to and
    // including its end tag.
    QString readElementText();
    // After a StartElement: everything up to and including its end tag.
    void skipCurrentElement();

  private:
    struct Attribute {
        QStringView name;
        QStringView local;  // the name after its prefix
        QStringView raw;    // as written, between the quotes
        bool plain;         // raw is the value: no reference, nothing to normalise
    };
    enum State { Prolog, InRoot, Epilog, Done };

    Token fail();
    bool skipMarkup();  // a comment, processing instruction or CDATA at m_pos; false on error
    Token startTag();
    Token endTag();
    Token characters();
    bool readName(QStringView* name);
    // Appends the text from..to with its references resolved; false for a reference that is
    // not one or a character XML does not allow.
    bool resolve(qsizetype from, qsizetype to, QString* into, bool attributeValue) const;
    bool plainText(qsizetype from, qsizetype to, bool attributeValue) const;

    QStringView m_text;
    qsizetype m_pos = 0;
    State m_state = Prolog;
    bool m_error = false;
    bool m_pendingEnd = false;  // "<br/>": its end comes with the next token
    QStringView m_name;
    QList<Attribute> m_attributes;
    QList<QStringView> m_open;  // the names of the elements inside which m_pos stands
    QStringView m_textView;
    QString m_buffer;
    bool m_textIsBuffer = false;
};
