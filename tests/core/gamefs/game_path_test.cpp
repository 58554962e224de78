#include "core/gamefs/game_path.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using vexlume::GamePathCompare;

// The engine drops one leading slash ("qpaths are not supposed to have a
// leading slash") and refuses ".." and "::" anywhere in a path ("make
// absolutely sure that it can't back up the path").
TEST(GamePath, LeadingSlashAndRefusedParts) {
    const struct {
        const char* texture;
        const char* qpath;  // null: refused
    } cases[] = {
        {"textures/test/dot.tga", "textures/test/dot.tga"},
        {"/textures/test/dot.tga", "textures/test/dot.tga"},
        {"\\textures/test/dot.tga", "textures/test/dot.tga"},
        {"//textures/x.tga", "/textures/x.tga"},  // only one is dropped
        {"../outside/dot.tga", nullptr},
        {"textures/puff..v2.tga", nullptr},  // not only whole ".." parts
        {"textures/test::puff.tga", nullptr},
        {"textures/a:b.tga", "textures/a:b.tga"},
    };
    for (const auto& c : cases) {
        std::string problem;
        const auto qpath = vexlume::GameQPath(c.texture, problem);
        if (c.qpath == nullptr) {
            EXPECT_FALSE(qpath) << c.texture;
            EXPECT_EQ(problem, "the game refuses paths with \"..\" or \"::\"");
        } else {
            ASSERT_TRUE(qpath) << c.texture;
            EXPECT_EQ(*qpath, c.qpath);
        }
    }
}

// FS_PathCmp folds letters to upper case, so "_" (95) sorts after "Z" (90):
// z_custom.pk3 comes after zeffects.pk3, where a lower-case fold would put
// it before; "\" and ":" compare as "/".
TEST(GamePath, TheEnginesOrderOfNames) {
    EXPECT_GT(GamePathCompare("z_custom.pk3", "zeffects.pk3"), 0);
    EXPECT_LT(GamePathCompare("ZEFFECTS.pk3", "z_custom.pk3"), 0);
    EXPECT_GT(GamePathCompare("a[.pk3", "aZ.pk3"), 0);  // [ \ ] ^ sort after the letters
    EXPECT_EQ(GamePathCompare("Textures\\FX/A.TGA", "textures/fx:a.tga"), 0);
    EXPECT_LT(GamePathCompare("pak", "pak0"), 0);
    std::vector<std::string> names = {"zeffects.pk3", "pak1.pk3", "Z_custom.pk3", "PAK0.pk3",
                                      "z.pk3"};
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return GamePathCompare(a, b) < 0; });
    EXPECT_EQ(names, (std::vector<std::string>{"PAK0.pk3", "pak1.pk3", "z.pk3", "zeffects.pk3",
                                               "Z_custom.pk3"}));
    EXPECT_EQ(vexlume::GameNameKey("Textures\\FX:B.TGA"), "textures/fx/b.tga");
}

// R_LoadImage of the first renderer: a known extension is tried first,
// then the name without it with every other loader, in the table's order
// (tga, jpg, jpeg, png, pcx, bmp); a name whose extension no loader reads
// keeps it and has each extension appended.
TEST(GamePath, TheRenderersImageNames) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(vexlume::ImageNameCandidates("a/b.tga"),
              (Names{"a/b.tga", "a/b.jpg", "a/b.jpeg", "a/b.png", "a/b.pcx", "a/b.bmp"}));
    EXPECT_EQ(vexlume::ImageNameCandidates("a/b.PNG"),
              (Names{"a/b.PNG", "a/b.tga", "a/b.jpg", "a/b.jpeg", "a/b.pcx", "a/b.bmp"}));
    EXPECT_EQ(vexlume::ImageNameCandidates("a/b"),
              (Names{"a/b.tga", "a/b.jpg", "a/b.jpeg", "a/b.png", "a/b.pcx", "a/b.bmp"}));
    EXPECT_EQ(vexlume::ImageNameCandidates("a/b.xyz"),
              (Names{"a/b.xyz.tga", "a/b.xyz.jpg", "a/b.xyz.jpeg", "a/b.xyz.png", "a/b.xyz.pcx",
                     "a/b.xyz.bmp"}));
    EXPECT_EQ(
        vexlume::ImageNameCandidates("a.d/b"),
        (Names{"a.d/b.tga", "a.d/b.jpg", "a.d/b.jpeg", "a.d/b.png", "a.d/b.pcx", "a.d/b.bmp"}));
    EXPECT_EQ(vexlume::ImageKind("x/Y.JPEG"), "jpg");
    EXPECT_EQ(vexlume::ImageKind("x/y.tga"), "tga");
    EXPECT_EQ(vexlume::ImageKind("x.d/y"), "");
}

}  // namespace
