#pragma once

// What a PDF holds, read without a PDF library: its objects with their streams inflated, the
// images among them and the text its content streams write, as Qt's PDF writer lays them out
// (one object a line "N 0 obj", fonts with a ToUnicode map, glyphs as hex strings).

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <QtEndian>

#include <cmath>

class PdfContents
{
public:
    struct Image
    {
        int width = 0;
        int height = 0;
    };

    explicit PdfContents(const QByteArray &pdf)
    {
        static const QRegularExpression start(QStringLiteral("(?:^|\\n)(\\d+) 0 obj\\b"));
        QRegularExpressionMatchIterator it = start.globalMatch(QString::fromLatin1(pdf));
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            const qsizetype begin = match.capturedEnd();
            const qsizetype end = pdf.indexOf("endobj", begin);
            if (end < 0)
                break;
            objects_.insert(match.captured(1).toInt(), Object{pdf.mid(begin, end - begin), {}});
        }
        for (Object &object : objects_)
            object.stream = StreamOf(object.body);
        ReadFonts();
    }

    qsizetype ObjectCount() const { return objects_.size(); }

    // Every image XObject with its size in pixels.
    QList<Image> Images() const
    {
        QList<Image> images;
        for (const Object &object : objects_) {
            if (!Dictionary(object).contains("/Subtype /Image"))
                continue;
            images.append({int(Number(object, "/Width")), int(Number(object, "/Height"))});
        }
        return images;
    }

    // The number of fonts embedded with a map back to the characters.
    qsizetype FontCount() const { return toUnicode_.size(); }

    // A glyph as the page shows it: its character, its origin in the page's points and the
    // font's size there.
    struct Glyph
    {
        QString text;
        QPointF origin;
        double size = 0;
    };

    // The glyphs the content streams write, in their order: the text state and the graphics
    // state's matrices followed through q, Q, cm, BT, Tf, Tm, Td and Tj.
    QList<Glyph> Glyphs() const
    {
        static const QRegularExpression token(
            QStringLiteral("/[A-Za-z0-9]+|<[0-9A-Fa-f]*>|[-+]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)|[A-Za-"
                           "z*'\"]+|\\[|\\]"));
        QList<Glyph> glyphs;
        for (const Object &object : objects_) {
            if (!object.stream.contains("BT"))
                continue;
            QList<QTransform> saved;
            QTransform ctm;
            QTransform lineMatrix;
            QTransform textMatrix;
            const QHash<quint32, QString> *font = nullptr;
            double fontSize = 0;
            QStringList operands;
            const auto number = [&](qsizetype back) {
                return operands.value(operands.size() - back).toDouble();
            };
            const auto matrix = [&] {
                return QTransform(number(6), number(5), number(4), number(3), number(2), number(1));
            };
            QRegularExpressionMatchIterator it =
                token.globalMatch(QString::fromLatin1(object.stream));
            while (it.hasNext()) {
                const QString word = it.next().captured(0);
                if (!word.front().isLetter() && word.front() != u'\'' && word.front() != u'"' &&
                    word.front() != u'*') {
                    operands.append(word);
                    continue;
                }
                if (word == u"q") {
                    saved.append(ctm);
                } else if (word == u"Q" && !saved.isEmpty()) {
                    ctm = saved.takeLast();
                } else if (word == u"cm" && operands.size() >= 6) {
                    ctm = matrix() * ctm;
                } else if (word == u"BT") {
                    lineMatrix = textMatrix = QTransform();
                } else if (word == u"Tf" && operands.size() >= 2) {
                    const auto named = fontNamed_.constFind(operands[operands.size() - 2].mid(1));
                    font = named == fontNamed_.cend() ? nullptr : &*named;
                    fontSize = number(1);
                } else if (word == u"Tm" && operands.size() >= 6) {
                    lineMatrix = textMatrix = matrix();
                } else if (word == u"Td" && operands.size() >= 2) {
                    lineMatrix = QTransform::fromTranslate(number(2), number(1)) * lineMatrix;
                    textMatrix = lineMatrix;
                } else if (word == u"Tj" && !operands.isEmpty() && font) {
                    const QString hex = operands.last().mid(1, operands.last().size() - 2);
                    const QTransform onPage = textMatrix * ctm;
                    for (qsizetype at = 0; at + 4 <= hex.size(); at += 4)
                        glyphs.append({font->value(hex.mid(at, 4).toUInt(nullptr, 16)),
                                       onPage.map(QPointF()),
                                       fontSize * std::sqrt(std::abs(onPage.determinant()))});
                }
                operands.clear();
            }
        }
        return glyphs;
    }

    // What the glyphs write, without white space (which the writer leaves to the glyphs'
    // positions).
    QString Text() const
    {
        QString text;
        for (const Glyph &glyph : Glyphs())
            text += glyph.text;
        text.remove(QRegularExpression(QStringLiteral("\\s")));
        return text;
    }

private:
    struct Object
    {
        QByteArray body;
        QByteArray stream;
    };

    static QByteArray Dictionary(const Object &object)
    {
        const qsizetype stream = object.body.indexOf("stream");
        return stream < 0 ? object.body : object.body.left(stream);
    }

    // A number entry of the object's dictionary, followed to its object if it is a reference.
    qint64 Number(const Object &object, const char *key) const
    {
        static const QRegularExpression value(QStringLiteral("^\\s*(\\d+)(\\s+0\\s+R)?"));
        const QByteArray dictionary = Dictionary(object);
        const qsizetype at = dictionary.indexOf(key);
        if (at < 0)
            return -1;
        const QRegularExpressionMatch match =
            value.match(QString::fromLatin1(dictionary.mid(at + qstrlen(key))));
        if (!match.hasMatch())
            return -1;
        if (match.captured(2).isEmpty())
            return match.captured(1).toLongLong();
        const auto target = objects_.constFind(match.captured(1).toInt());
        return target == objects_.cend() ? -1 : target->body.trimmed().toLongLong();
    }

    // The object's stream, inflated if it is compressed.
    QByteArray StreamOf(const QByteArray &body) const
    {
        qsizetype begin = body.indexOf("stream");
        if (begin < 0)
            return {};
        begin += 6;
        if (body.mid(begin, 2) == "\r\n")
            begin += 2;
        else if (body.mid(begin, 1) == "\n")
            begin += 1;
        const qint64 length = Number(Object{body, {}}, "/Length");
        const QByteArray data = length >= 0
                                    ? body.mid(begin, length)
                                    : body.mid(begin, body.lastIndexOf("endstream") - begin);
        const QByteArray dictionary = Dictionary(Object{body, {}});
        // Images and embedded font files are not read, only their dictionaries.
        if (dictionary.contains("/Subtype /Image") || dictionary.contains("/Length1"))
            return {};
        if (!dictionary.contains("/FlateDecode"))
            return data;
        // qUncompress wants the inflated size ahead of zlib's data, and fails where it is too
        // small: operators and maps inflate to a few times their size.
        QByteArray sized(4, '\0');
        qToBigEndian<quint32>(quint32(data.size() * 256 + 4096), sized.data());
        return qUncompress(sized + data);
    }

    // Each font's ToUnicode map by the name the pages' resources give the font.
    void ReadFonts()
    {
        static const QRegularExpression reference(QStringLiteral("/ToUnicode\\s+(\\d+)\\s+0\\s+R"));
        static const QRegularExpression resource(
            QStringLiteral("/([A-Za-z0-9]+)\\s+(\\d+)\\s+0\\s+R"));
        for (auto it = objects_.cbegin(); it != objects_.cend(); ++it) {
            const QRegularExpressionMatch map =
                reference.match(QString::fromLatin1(Dictionary(*it)));
            if (map.hasMatch())
                toUnicode_.insert(it.key(),
                                  UnicodeMap(objects_.value(map.captured(1).toInt()).stream));
        }
        for (const Object &object : objects_) {
            const QByteArray dictionary = Dictionary(object);
            const qsizetype fonts = dictionary.indexOf("/Font");
            if (fonts < 0 || dictionary.mid(fonts + 5).trimmed().left(2) != "<<")
                continue;
            const qsizetype open = dictionary.indexOf("<<", fonts);
            const QByteArray entries =
                dictionary.mid(open + 2, dictionary.indexOf(">>", open) - open - 2);
            QRegularExpressionMatchIterator entry =
                resource.globalMatch(QString::fromLatin1(entries));
            while (entry.hasNext()) {
                const QRegularExpressionMatch match = entry.next();
                const auto map = toUnicode_.constFind(match.captured(2).toInt());
                if (map != toUnicode_.cend())
                    fontNamed_.insert(match.captured(1), *map);
            }
        }
    }

    // A CMap's bfchar and bfrange entries, one a line: glyph to characters.
    static QHash<quint32, QString> UnicodeMap(const QByteArray &cmap)
    {
        static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]+)>"));
        QHash<quint32, QString> map;
        bool ranges = false;
        for (const QByteArray &line : cmap.split('\n')) {
            if (line.endsWith("beginbfrange") || line.endsWith("beginbfchar")) {
                ranges = line.endsWith("beginbfrange");
                continue;
            }
            QList<QString> values;
            QRegularExpressionMatchIterator it = hex.globalMatch(QString::fromLatin1(line));
            while (it.hasNext())
                values.append(it.next().captured(1));
            if (!ranges && values.size() == 2) {
                map.insert(values[0].toUInt(nullptr, 16), Utf16(values[1]));
            } else if (ranges && values.size() >= 3) {
                const quint32 low = values[0].toUInt(nullptr, 16);
                const quint32 high = values[1].toUInt(nullptr, 16);
                const bool listed = line.contains('[');
                for (quint32 glyph = low; glyph <= high; ++glyph) {
                    const qsizetype index = 2 + qsizetype(glyph - low);
                    if (listed && index < values.size()) {
                        map.insert(glyph, Utf16(values[index]));
                    } else if (!listed) {
                        QString text = Utf16(values[2]);
                        text.back() = QChar(char16_t(text.back().unicode() + (glyph - low)));
                        map.insert(glyph, text);
                    }
                }
            }
        }
        return map;
    }

    static QString Utf16(const QString &hex)
    {
        QString text;
        for (qsizetype at = 0; at + 4 <= hex.size(); at += 4)
            text += QChar(char16_t(hex.mid(at, 4).toUInt(nullptr, 16)));
        return text;
    }

    QMap<int, Object> objects_;
    QHash<int, QHash<quint32, QString>> toUnicode_;
    QHash<QString, QHash<quint32, QString>> fontNamed_;
};
