/*
 * Tests XmlDocument in both directions: building a tree with create_root, append_element and
 * set_attribute, then saving it; and loading a file, then reading children by position and
 * attributes by name. Saved text has no declaration and no indentation, escapes attribute values
 * and ends with one CR LF. Loading and lookups report every failure as XmlReadError. A save either
 * replaces the target whole or leaves it and the folder untouched.
 */
#include "core/documents/xml_document.h"

#include <gtest/gtest.h>

#include "core/output_file.h"
#include "test_support.h"

namespace fenwarp {
namespace {

// Attributes come out in the order set_attribute was called, and a childless element closes with
// "/>".
TEST(XmlDocumentTest, SavesWithoutDeclarationOrWhitespaceInCallOrder) {
    test::TempDir dir;
    XmlDocument doc;
    XmlElement root = doc.create_root("sdo");
    XmlElement row = root.append_element("row");
    row.set_attribute("conf", "16");
    row.set_attribute("IndexA", "0x2000");
    // append_element returns the new element, so the second row is given its attribute without
    // being stored; its <, & and double quotes are written as entities.
    root.append_element("row").set_attribute("conf", "a<b&\"c\"");
    doc.save(dir / "sdo.xml");
    EXPECT_EQ(test::read_file(dir / "sdo.xml"),
              "<sdo><row conf=\"16\" IndexA=\"0x2000\"/><row conf=\"a&lt;b&amp;&quot;c&quot;\""
              "/></sdo>\r\n");
}

TEST(XmlDocumentTest, ReadsRecordsByPositionAndAttributesByName) {
    test::TempDir dir;
    // The input holds a declaration, indentation, a comment and a two-byte letter, yet the root
    // counts two children, so comments and blank text make no child.
    test::write_file(dir / "d.xml",
                     "<?xml version=\"1.0\"?>\n<r>\n  <a x=\"1\" />\n  <!-- note -->\n  <b>text "
                     "é</b>\n</r>\n");
    XmlDocument doc = XmlDocument::load(dir / "d.xml");
    XmlElement root = doc.root();
    ASSERT_EQ(root.child_count(), 2u);
    ASSERT_EQ(root.children().size(), 2u);
    EXPECT_EQ(root.children()[1].name(), "b");
    EXPECT_EQ(root.child(0).attribute("x"), "1");
    EXPECT_FALSE(root.child(0).has_attribute("y"));
    // The text comes back exactly as written: the surrounding blanks are outside the element and
    // the two-byte letter is unchanged.
    EXPECT_EQ(root.child(1).text(), "text é");
}

TEST(XmlDocumentTest, ReadingErrors) {
    test::TempDir dir;
    test::write_file(dir / "bad.xml", "<r><a></r>");
    // Unbalanced tags, a file that does not exist and an empty file all raise the same
    // XmlReadError type.
    EXPECT_THROW(XmlDocument::load(dir / "bad.xml"), XmlReadError);
    EXPECT_THROW(XmlDocument::load(dir / "missing.xml"), XmlReadError);
    test::write_file(dir / "empty.xml", "");
    EXPECT_THROW(XmlDocument::load(dir / "empty.xml"), XmlReadError);

    test::write_file(dir / "ok.xml", "<r><a x=\"\"/></r>");
    XmlDocument doc = XmlDocument::load(dir / "ok.xml");
    // An attribute written as x="" is found and returns an empty string.
    EXPECT_EQ(doc.root().child(0).attribute("x"), "");  // empty is not absent
    // An absent attribute throws instead of returning empty, so has_attribute is the way to probe
    // for one.
    EXPECT_THROW(doc.root().child(0).attribute("y"), XmlReadError);
    // An index past the last child throws as well.
    EXPECT_THROW(doc.root().child(1), XmlReadError);
}

TEST(XmlDocumentTest, AFailedSaveLeavesTheOldFileWhole) {
    test::TempDir dir;
    const auto target = dir / "pargen.xml";
    test::write_file(target, "<old/>");
    XmlDocument doc;
    doc.create_root("new");
    {
        const ScopedOutputFault disk_full(3);
        EXPECT_THROW(doc.save(target), Error);
    }
    EXPECT_EQ(test::read_file(target), "<old/>");
    // Only the target is left in the folder, so the failed save left no temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);

    XmlDocument elsewhere;
    elsewhere.create_root("new");
    // A missing parent folder is not created; the save fails with Error.
    EXPECT_THROW(elsewhere.save(dir / "no-folder" / "x.xml"), Error);
}

TEST(XmlDocumentTest, SaveReplacesTheFileAndLeavesNoTemporary) {
    test::TempDir dir;
    // The old content is longer than the new one, so a leftover tail would show in the comparison
    // below.
    test::write_file(dir / "x.xml", "<old>a much longer old document than the new one</old>");
    XmlDocument doc;
    doc.create_root("n");
    doc.save(dir / "x.xml");
    EXPECT_EQ(test::read_file(dir / "x.xml"), "<n/>\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

}  // namespace
}  // namespace fenwarp
