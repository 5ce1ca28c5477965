/*
 * Checks the format tables. Input extensions must be unique and grouped under main extensions, and
 * output formats list their allowed depths as comma-separated text. After BuildInputExtensions,
 * only psd and psb are accepted, and the open-dialog filter is built from them.
 */
#include "formats/catalogue.h"

#include <gtest/gtest.h>

#include <set>

namespace vantor {
namespace {

TEST(CatalogueTest, InputCatalogueHoldsEveryExtensionOnce) {
    std::set<std::string> extensions, formats;
    for (const InputFormatEntry& e : InputCatalogue()) {
        // insert reports false on a duplicate, and the message names the repeated extension.
        EXPECT_TRUE(extensions.insert(e.extension).second) << e.extension;
        formats.insert(e.mainExtension);
    }
    EXPECT_EQ(InputCatalogue().size(), 80u);  // with psb beside psd
    EXPECT_EQ(formats.size(), 16u);
    EXPECT_EQ(FindInputFormat("apm").mainExtension, "wmf");
    EXPECT_EQ(FindInputFormat("apm").description, "Aldus Placeable Metafile");
    EXPECT_EQ(FindInputFormat("nef").description, "Nikon Camera RAW Image");
    // An unknown extension gives an entry with an empty description.
    EXPECT_EQ(FindInputFormat("xyz").description, "");
}

TEST(CatalogueTest, OutputDepths) {
    EXPECT_EQ(OutputCatalogue().size(), 23u);
    EXPECT_EQ(OutputDepths("dds"), "32");
    EXPECT_EQ(OutputDepths("png"), "1,4,8,24,32,48");
    EXPECT_EQ(OutputDepths("nope"), "");
    EXPECT_EQ(FindOutputFormat("dds").description, "DirectDraw Surface");
}

TEST(CatalogueTest, OnlyPsdAndPsbAreAcceptedAndTheFilterOffersBoth) {
    // This must run before the accepted list, the extension check or the filter is read.
    BuildInputExtensions();
    EXPECT_EQ(AcceptedInputExtensions(), (std::vector<std::string>{"psd", "psb"}));
    EXPECT_TRUE(IsAcceptedExtension("psd"));
    EXPECT_TRUE(IsAcceptedExtension("psb"));
    EXPECT_FALSE(IsAcceptedExtension("PSD"));  // callers lower-case first
    EXPECT_FALSE(IsAcceptedExtension("png"));  // known, but not an input of this product
    // The filter is pipe-separated description and pattern pairs. The supported list follows the
    // accepted order, psd then psb, while the Photoshop entry lists psb first.
    EXPECT_EQ(InputFileFilter("All Supported Files", "All Files"),
              "All Supported Files|*.psd;*.psb|Adobe Photoshop File|*.psb;*.psd|All Files (*.*)|*.*");
}

}  // namespace
}  // namespace vantor
