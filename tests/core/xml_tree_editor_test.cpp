/*
 * Tests XmlTreeEditor, which shows a parsed XML file as a tree of XmlTreeItem, lets each item's
 * text be edited, and writes the items back as XML. open builds one document item, "File: name",
 * over one item per node; set_text addresses an item by a path of child indexes from the top;
 * write turns the items back into XML in a project folder, naming the file by the document item's
 * text. open and write return an Outcome: done, plus errors that each carry a Place and a reason.
 * The fixture writes inputs into one temporary folder and writes output into P inside another, so
 * input and output never share a file.
 */
#include "core/xml/xml_tree_editor.h"

#include <gtest/gtest.h>

#include "core/output_file.h"
#include "core/xml/xml_parser.h"
#include "test_support.h"

namespace fenwarp {
namespace {

// A root holding only text elements, so every child item reads "name = value".
const char* pargen_xml =
    "<ParametriGenerali><idA>1</idA><BoudA>10</BoudA><idB>1</idB><BoudB>250</BoudB>"
    "<timeoutsdo>1000</timeoutsdo><baudmodbus>0</baudmodbus><parity>0</parity><ser>0</ser>"
    "<devid>0</devid></ParametriGenerali>";
// Holds an escaped & and an empty attribute value, so a rewrite must escape again and keep the
// empty attribute.
const char* sdo_xml =
    "<sdo><row conf=\"16\" IndexA=\"0x2000\" mnemonico=\"a &amp; b\"/>"
    "<row conf=\"0\" IndexA=\"0x2001\" mnemonico=\"\"/></sdo>";

// A file opened from one folder and written into a project folder.
class XmlTreeEditorTest : public ::testing::Test {
  protected:
    // The project folder exists before any write, which is what the last test's emptiness check
    // relies on.
    void SetUp() override { std::filesystem::create_directories(project); }

    void open(const std::string& name, const std::string& content) {
        test::write_file(source / name, content);
        // An ASSERT inside a helper returns only from the helper; the calling test runs on with
        // the failure already recorded.
        ASSERT_TRUE(editor.open(source / name).done);
    }

    test::TempDir source;
    test::TempDir dir;
    std::filesystem::path project = dir / "P";
    XmlTreeEditor editor;
};

TEST_F(XmlTreeEditorTest, OpenShowsTheDocumentItemAndOneItemPerNode) {
    open("pargen.xml", pargen_xml);
    ASSERT_EQ(editor.items().size(), 1u);
    const XmlTreeItem& top = editor.items()[0];
    EXPECT_EQ(top.text, "File: pargen.xml");
    // The document item uses pictures 0 and 1 and elements use 2 and 3; the selected picture is
    // always the normal one plus one, as the attribute checks below also show.
    EXPECT_EQ(top.image_index, 0);
    EXPECT_EQ(top.selected_index, 1);
    ASSERT_EQ(top.children.size(), 1u);
    const XmlTreeItem& root = top.children[0];
    EXPECT_EQ(root.text, "ParametriGenerali");
    EXPECT_EQ(root.image_index, 2);
    EXPECT_EQ(root.selected_index, 3);
    // Nine items for the root's nine text elements, in file order.
    ASSERT_EQ(root.children.size(), 9u);
    EXPECT_EQ(root.children[0].text, "idA = 1");
    EXPECT_EQ(root.children[8].text, "devid = 0");
}

TEST_F(XmlTreeEditorTest, AByteOrderMarkIsNotPartOfTheDocument) {
    // The byte order mark is dropped before parsing, and the two-byte letter after it is kept in
    // the root's value.
    open("bom.xml", "\xEF\xBB\xBF<r>\xC3\xA9</r>");
    EXPECT_EQ(editor.items()[0].children[0].text, "r = \xC3\xA9");
}

TEST_F(XmlTreeEditorTest, WriteRecreatesEqualDocuments) {
    for (const auto& [name, content] :
         {std::pair{"pargen.xml", pargen_xml}, std::pair{"sdo.xml", sdo_xml}}) {
        open(name, content);
        // write takes the file name from the document item, so each document is written under the
        // name it was opened with.
        ASSERT_TRUE(editor.write(project).done);
        // The output equals the input plus CR LF, so the & is escaped again and the empty
        // attribute is kept.
        EXPECT_EQ(test::read_file(project / name), content + std::string("\r\n")) << name;
    }
}

TEST_F(XmlTreeEditorTest, EditedItemsAreWrittenByTheirText) {
    open("sdo.xml", sdo_xml);
    const XmlTreeItem& row = editor.items()[0].children[0].children[0];
    EXPECT_EQ(row.children[0].text, "conf = 16");
    EXPECT_EQ(row.children[0].image_index, XmlTreeItem::attribute_picture);
    EXPECT_EQ(row.children[0].selected_index, XmlTreeItem::attribute_picture + 1);
    // The path goes document, root, first row, first attribute; the text is split at "=" with the
    // blanks around both parts trimmed, giving conf and 17.
    ASSERT_TRUE(editor.set_text({0, 0, 0, 0}, "conf=  17 "));
    // The third attribute is renamed conf: it overwrites the value of the existing conf, which
    // keeps its place, and the old mnemonico is gone from the output.
    ASSERT_TRUE(editor.set_text({0, 0, 0, 2}, "conf = 18"));  // same name: replaced, not doubled
    // The second row's element is renamed; its attributes stay as they were.
    ASSERT_TRUE(editor.set_text({0, 0, 1}, "record"));        // no "=": the whole text names it
    // The document item's text after "File:" is trimmed and becomes the output name, out.xml.
    ASSERT_TRUE(editor.set_text({0}, "File:  out.xml "));
    // A path beyond the existing items is refused with false and changes nothing.
    EXPECT_FALSE(editor.set_text({0, 3}, "x"));
    ASSERT_TRUE(editor.write(project).done);
    EXPECT_EQ(test::read_file(project / "out.xml"),
              "<sdo><row conf=\"18\" IndexA=\"0x2000\"/>"
              "<record conf=\"0\" IndexA=\"0x2001\" mnemonico=\"\"/></sdo>\r\n");
}

TEST_F(XmlTreeEditorTest, OtherKindsAreSkipped) {
    open("d.xml", "<r><?in y?><a>v</a></r>\n");
    ASSERT_TRUE(editor.write(project).done);
    // The processing instruction inside r is not written.
    EXPECT_EQ(test::read_file(project / "d.xml"), "<r><a>v</a></r>\r\n");
    // The first item under the document names the root, even a declaration.
    open("e.xml", "<?xml version=\"1.0\"?><r/>\n");
    ASSERT_TRUE(editor.write(project).done);
    // The declaration is the first item under the document, so it is written as an element named
    // XMLDeclaration carrying its pseudo-attributes, and r is not written at all.
    EXPECT_EQ(test::read_file(project / "e.xml"), "<XMLDeclaration version=\"1.0\"/>\r\n");
}

// A file that does not parse or cannot be read is not opened: the outcome
// names the file, and for a parse error the line and column where the parser
// stopped; the items stay as they were.
TEST_F(XmlTreeEditorTest, AFailedOpenKeepsTheItemsAndSaysWhere) {
    open("pargen.xml", pargen_xml);
    test::write_file(source / "bad.xml", "<a>\r\n  <b></a>");
    const Outcome bad = editor.open(source / "bad.xml");
    EXPECT_FALSE(bad.done);
    ASSERT_EQ(bad.errors.size(), 1u);
    EXPECT_EQ(bad.errors[0].place,
              (Place{.document = (source / "bad.xml").string(), .line = 2, .column = 9}));
    EXPECT_EQ(bad.errors[0].reason, "End tag name \"a\" does not match start tag name \"b\"");
    // A byte order mark takes no column.
    test::write_file(source / "bom.xml", "\xEF\xBB\xBF<a");
    // "<a" then the end: "<" is column 1 and "a" is column 2, so the error sits just after them at
    // 3.
    EXPECT_EQ(editor.open(source / "bom.xml").errors.at(0).place.column, 3u);

    const Outcome missing = editor.open(source / "missing.xml");
    EXPECT_FALSE(missing.done);
    ASSERT_EQ(missing.errors.size(), 1u);
    // A file that cannot be read is placed by its document alone, with no line or column.
    EXPECT_EQ(missing.errors[0].place, Place{(source / "missing.xml").string()});
    EXPECT_EQ(missing.errors[0].reason, "no such file");
    // Both failed opens left the items of pargen.xml in place.
    EXPECT_EQ(editor.items()[0].text, "File: pargen.xml");
    editor.clear();
    EXPECT_TRUE(editor.items().empty());
}

// A write that cannot be made writes nothing and says why, naming the file
// and, for a name XML cannot hold, that name.
TEST_F(XmlTreeEditorTest, AWriteThatCannotBeMadeWritesNothingAndSaysWhy) {
    open("pargen.xml", pargen_xml);
    const struct {
        XmlTreeEditor::ItemPath path;
        const char* text;
        Place place;
        const char* reason;
    } faults[] = {
        {{0, 0, 0},
         "two words = 1",
         {.document = "pargen.xml", .field = "two words"},
         "not a valid XML name"},
        {{0, 0},
         "ParametriGenerali = x",  // the root is named by its whole text
         {.document = "pargen.xml", .field = "ParametriGenerali = x"},
         "not a valid XML name"},
        {{0}, "File: ../escape.xml", {.document = "../escape.xml"}, "not a file name"},
        {{0}, "File: ", {}, "not a file name"},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.text);
        // Each fault edits a copy, so every case starts from the opened file and editor itself
        // stays unedited for the writes after the loop.
        XmlTreeEditor edited = editor;
        ASSERT_TRUE(edited.set_text(fault.path, fault.text));
        const Outcome written = edited.write(project);
        EXPECT_FALSE(written.done);
        ASSERT_EQ(written.errors.size(), 1u);
        // For a bad element or attribute name the place names the document and the offending text
        // as field; for a bad file name it names that file name, or nothing when the name is
        // empty.
        EXPECT_EQ(written.errors[0].place, fault.place);
        EXPECT_EQ(written.errors[0].reason, fault.reason);
    }
    // An empty project path is refused with its own reason.
    EXPECT_EQ(editor.write("").errors.at(0).reason, "no project folder to write into");
    // An editor with nothing opened has nothing to write and reports failure.
    EXPECT_FALSE(XmlTreeEditor().write(project).done);
    // The "../" name would have landed beside the project folder; nothing was written there.
    EXPECT_FALSE(std::filesystem::exists(dir / "escape.xml"));
    // None of the refused writes left any file in the project folder.
    EXPECT_TRUE(std::filesystem::is_empty(project));

    test::write_file(project / "pargen.xml", "old");
    {
        ScopedOutputFault full(8);
        const Outcome written = editor.write(project);
        EXPECT_FALSE(written.done);
        // During the injected output fault the error names the full path of the target file.
        EXPECT_EQ(written.errors.at(0).place, Place{(project / "pargen.xml").string()});
    }
    // The old file is left whole by the failed write.
    EXPECT_EQ(test::read_file(project / "pargen.xml"), "old");
}

}  // namespace
}  // namespace fenwarp
