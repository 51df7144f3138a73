// draw_atlases: draws the game's sprite atlases (Gun, Shadow, Stage, Common, Store, Main)
// and writes each as <Atlas>.png with its <Atlas>.json index.
//
//   draw_atlases OUTPUT_DIR                      write all six atlases
//   draw_atlases --verify DIR [--require LIST]   check DIR against a fresh drawing in memory
//   draw_atlases --markdown                      print the sprite tables for README.md
//   draw_atlases --icons DIR --icon-name NAME    draw the desktop icon into a hicolor theme folder
//   draw_atlases --verify-icons DIR --icon-name NAME   check them against a fresh drawing
// The atlas forms take --font PATH (default: DejaVu Sans Bold of fonts-dejavu-core).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app_icon.h"
#include "atlas_files.h"
#include "atlas_image.h"
#include "font.h"
#include "sprite_recipe.h"

namespace {

// Returns 2 so that a script can tell a wrong command line from a failed run or a mismatch, which
// both end with 1.
int Usage() {
    std::cerr << "usage: draw_atlases [--font PATH] OUTPUT_DIR\n"
                 "       draw_atlases [--font PATH] --verify DIR [--require SPRITES.md]\n"
                 "       draw_atlases [--font PATH] --markdown\n"
                 "       draw_atlases --icons DIR --icon-name NAME\n"
                 "       draw_atlases --verify-icons DIR --icon-name NAME\n";
    return 2;
}

// The order left, bottom, right, top has to match the column heading in PrintMarkdown. A sprite
// without a border gives an empty cell.
std::string BorderText(const std::optional<atlas::Border>& border) {
    if (!border) return "";
    return std::to_string(border->left) + ", " + std::to_string(border->bottom) + ", " +
           std::to_string(border->right) + ", " + std::to_string(border->top);
}

// Pairs the two lists by index, so images must hold one drawing per recipe in the same order, as
// main builds them. The atlas size comes from the image, the sprite sizes and texts from the
// recipe.
void PrintMarkdown(const std::vector<atlas::AtlasRecipe>& recipes, const std::vector<atlas::AtlasImage>& images) {
    for (std::size_t a = 0; a < recipes.size(); ++a) {
        const auto& recipe = recipes[a];
        std::cout << "### " << recipe.name << " (" << images[a].width << "x" << images[a].height << ")\n\n"
                  << recipe.purpose << "\n\n| sprite | size | border (l, b, r, t) | what it is |\n|---|---|---|---|\n";
        for (const auto& s : recipe.sprites)
            std::cout << "| `" << s.name << "` | " << s.width << "x" << s.height << " | " << BorderText(s.border)
                      << " | " << s.description << " |\n";
        std::cout << "\n";
    }
}

}  // namespace

// Reads the options, insists on exactly one mode, then runs either the icon branch or the atlas
// branch. Results go to standard output and problems to standard error; the exit code is 0 for
// success, 1 for a mismatch or exception, and 2 for wrong usage.
int main(int argc, char** argv) {
    std::string fontPath = atlas::kDefaultFontPath;
    std::string verifyDir, outputDir, requireList, iconsDir, verifyIconsDir, iconName;
    bool markdown = false;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        // Each option with a value advances i past it. An option that comes last without its value
        // matches none of these tests, starts with '-', and so ends in Usage. A second bare path
        // does too, while a repeated option replaces the earlier value.
        if (a == "--font" && hasValue) fontPath = args[++i];
        else if (a == "--verify" && hasValue) verifyDir = args[++i];
        else if (a == "--require" && hasValue) requireList = args[++i];
        else if (a == "--markdown") markdown = true;
        else if (a == "--icons" && hasValue) iconsDir = args[++i];
        else if (a == "--verify-icons" && hasValue) verifyIconsDir = args[++i];
        else if (a == "--icon-name" && hasValue) iconName = args[++i];
        else if (!a.empty() && a[0] != '-' && outputDir.empty()) outputDir = a;
        else return Usage();
    }
    const bool icons = !iconsDir.empty() || !verifyIconsDir.empty();
    // Counts the requested modes, so that combinations such as --markdown with an output folder
    // add up to 2 and are refused below.
    const int modes = (verifyDir.empty() ? 0 : 1) + (outputDir.empty() ? 0 : 1) + (markdown ? 1 : 0) +
                      (iconsDir.empty() ? 0 : 1) + (verifyIconsDir.empty() ? 0 : 1);
    // The last test catches two mistakes at once: icons true with no name, and a name given
    // without an icon mode. In both cases the two sides are equal. --require is accepted only
    // together with --verify.
    if (modes != 1 || (!requireList.empty() && verifyDir.empty()) || icons == iconName.empty()) return Usage();

    // The icon needs no lettering, so these forms never load the font.
    if (icons) {
        try {
            if (!iconsDir.empty()) {
                atlas::WriteAppIcons(iconsDir, iconName);
                std::cout << iconName << ": " << atlas::kAppIconSizes.size() << " sizes in " << iconsDir << "\n";
                return 0;
            }
            // Problems come back as a list, so all that were found are printed before the exit
            // code is set.
            const std::vector<std::string> problems = atlas::VerifyAppIcons(verifyIconsDir, iconName);
            for (const std::string& p : problems) std::cerr << p << "\n";
            if (!problems.empty()) {
                std::cerr << problems.size() << " problem(s); redraw with: draw_atlases --icons " << verifyIconsDir
                          << " --icon-name " << iconName << "\n";
                return 1;
            }
            std::cout << "icons in " << verifyIconsDir << " match their drawing\n";
            return 0;
        } catch (const std::exception& e) {
            std::cerr << "draw_atlases: " << e.what() << "\n";
            return 1;
        }
    }

    try {
        // Declared before recipes because their paint callables refer to it; locals are destroyed
        // in reverse order, so the font outlives them.
        const atlas::Font font(fontPath);
        const std::vector<atlas::AtlasRecipe> recipes = atlas::AllAtlasRecipes(font);
        std::vector<atlas::AtlasImage> images;
        // Every atlas is drawn before any mode acts, so an exception while drawing leaves the
        // output folder untouched.
        for (const auto& recipe : recipes) images.push_back(atlas::DrawAtlas(recipe));

        if (markdown) {
            PrintMarkdown(recipes, images);
            return 0;
        }
        if (!outputDir.empty()) {
            // Files are written atlas by atlas. If one throws, the loop stops and main does not
            // remove those already written.
            for (const auto& image : images) {
                atlas::WriteAtlasFiles(outputDir, image);
                std::cout << image.name << ": " << image.width << "x" << image.height << ", "
                          << image.sprites.size() << " sprites\n";
            }
            return 0;
        }
        // Gathers the findings of all atlases before reporting, so one run shows everything that
        // differs.
        std::vector<std::string> problems;
        for (const auto& image : images) {
            auto found = atlas::VerifyAtlasFiles(verifyDir, image);
            problems.insert(problems.end(), found.begin(), found.end());
        }
        // This check is given the folder, not the fresh images, so it concerns the sprites in the
        // files on disk. Its findings join the same list and lead to the same exit code.
        if (!requireList.empty()) {
            auto found = atlas::VerifyRequiredSprites(requireList, verifyDir);
            problems.insert(problems.end(), found.begin(), found.end());
        }
        for (const std::string& p : problems) std::cerr << p << "\n";
        if (!problems.empty()) {
            std::cerr << problems.size() << " problem(s); regenerate with: draw_atlases " << verifyDir << "\n";
            return 1;
        }
        std::cout << "atlases in " << verifyDir << " match their drawing\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "draw_atlases: " << e.what() << "\n";
        return 1;
    }
}
