// Elements by id: the first element of an id wins wherever the others lie, ids outside
// ASCII are found as the file spells them, and an empty id names nothing.
#include "host/formats/svg/SvgIdIndex.h"

#include "tests/formats/XmlTreeLoad.h"
#include <gtest/gtest.h>
#include <QString>

using host::svg::IdIndex;

TEST(SvgIdIndex, FindsTheFirstElementOfEachId)
{
    // Enough ids to fill the table past its first size, so that probes wrap and collide.
    QByteArray xml = "<svg xmlns='http://www.w3.org/2000/svg'>"
                     "<g id='twice' class='outer'><rect id='twice' class='inner'/></g>"
                     "<rect id='' class='empty'/><rect class='noId'/>"
                     "<rect x='1' id='dr\xc3\xa1ha' class='utf8'/>";
    for (int i = 0; i < 100; ++i)
        xml += "<circle id='c" + QByteArray::number(i) + "' class='n" + QByteArray::number(i) + "'/>";
    xml += "</svg>";
    host::xml::xml_document doc;
    ASSERT_TRUE(loadXml(doc, xml.toStdString()));
    const IdIndex ids(doc.document_element());

    const struct {
        QString id;
        const char* classOfFound;  // nullptr: none
    } cases[] = {
        {QStringLiteral("twice"), "outer"},
        {QString::fromUtf8("dr\xc3\xa1ha"), "utf8"},
        {QStringLiteral("c0"), "n0"},
        {QStringLiteral("c99"), "n99"},
        {QString(), nullptr},
        {QStringLiteral("c100"), nullptr},
        {QStringLiteral("twic"), nullptr},
        {QStringLiteral("drah"), nullptr},
    };
    for (const auto& c : cases) {
        const host::xml::xml_node found = ids.find(c.id);
        if (c.classOfFound)
            EXPECT_STREQ(found.attribute("class").value(), c.classOfFound) << c.id.toStdString();
        else
            EXPECT_FALSE(found) << c.id.toStdString();
    }
}

TEST(SvgIdIndex, DrawingWithoutIdsFindsNothing)
{
    host::xml::xml_document doc;
    ASSERT_TRUE(loadXml(doc, "<svg><rect/></svg>"));
    EXPECT_FALSE(IdIndex(doc.document_element()).find(QStringLiteral("a")));
}
