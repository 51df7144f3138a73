/*
 * Ties the names used in templates to the UI component types and their members, in the
 * process-wide component registry. RegisterUiComponents does this in one pass: a Register call
 * opens a builder for one type, and the chained Field and Property calls add its keys. The three
 * function templates before it add the keys that several types share through a common base, so
 * those types spell them alike. The same function also hands the atlas lookup to the sprite
 * finder.
 */
#include "engine/scene/component_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_atlas.h"
#include "engine/ui/render_texture_image.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// Templated on the concrete type because each component has its own Builder<T>, while the member
// pointers still name the shared base. A key added here reaches Image, RenderTextureImage and Text
// at once.
template <class T>
void GraphicFields(ComponentRegistry::Builder<T>& b) {
    b.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

// Serves Button and Toggle. Toggle adds its own keys after this, so a key added here must not
// repeat isOn, graphic or group.
template <class T>
void ButtonFields(ComponentRegistry::Builder<T>& b) {
    b.Field("interactable", &Button::interactable)
        .Field("transition", &Button::transition)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("normalColor", &Button::normalColor)
        .Field("highlightedColor", &Button::highlightedColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("selectedColor", &Button::selectedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("colorMultiplier", &Button::colorMultiplier)
        .Field("fadeDuration", &Button::fadeDuration);
}

template <class T>
void LayoutFields(ComponentRegistry::Builder<T>& b) {
    // The word template is needed since the type of b depends on T: without it the < after
    // Property would be read as less-than. Padding goes through its getter and setter as one vec4,
    // while the other two keys bind members directly.
    b.template Property<glm::vec4>("padding", &LayoutGroup::GetPadding, &LayoutGroup::SetPadding)
        .Field("spacing", &LayoutGroup::spacing)
        .Field("childForceExpand", &LayoutGroup::childForceExpand);
}

}  // namespace

void RegisterUiComponents() {
    // Decals in the world take their sprites from the atlases the UI loads.
    SetSpriteFinder(&SpriteAtlases::Lookup);
    auto& r = ComponentRegistry::Global();
    r.Register<Canvas>("Canvas")
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("raycasts", &Canvas::raycasts);
    // Each key goes through a getter and setter pair, so a value written by name takes the same
    // path as one set from code.
    r.Register<RectTransform>("RectTransform")
        .Property<glm::vec2>("anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
        .Property<glm::vec2>("anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
        .Property<glm::vec2>("pivot", &RectTransform::Pivot, &RectTransform::SetPivot)
        .Property<glm::vec2>("sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta)
        .Property<glm::vec2>("anchoredPosition", &RectTransform::GetAnchoredPosition, &RectTransform::SetAnchoredPosition);
    // The builder is held in a variable because GraphicFields takes it by non-const reference,
    // which a temporary cannot bind to.
    auto image = r.Register<Image>("Image");
    GraphicFields(image);
    // A key need not match its member: sprite stands for spriteName and imageType for type.
    // Renaming a member leaves the key alone; renaming a key breaks the templates that use it.
    image.Field("sprite", &Image::spriteName)
        .Field("imageType", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("material", &Image::material);
    auto renderTexture = r.Register<RenderTextureImage>("RenderTextureImage");
    GraphicFields(renderTexture);
    renderTexture.Field("texture", &RenderTextureImage::texture).Field("preserveAspect", &RenderTextureImage::preserveAspect);
    auto text = r.Register<Text>("Text");
    GraphicFields(text);
    text.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("bold", &Text::bold)
        .Field("wrap", &Text::wrap)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("letterSpacing", &Text::letterSpacing);
    r.Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("interactable", &CanvasGroup::interactable);
    // It has no keys, yet it is registered so that its name resolves to the type.
    r.Register<RectMask>("RectMask");
    auto button = r.Register<Button>("Button");
    ButtonFields(button);
    auto toggle = r.Register<Toggle>("Toggle");
    ButtonFields(toggle);
    toggle.Field("isOn", &Toggle::isOn).Field("graphic", &Toggle::graphic).Field("group", &Toggle::group);
    r.Register<ToggleGroup>("ToggleGroup").Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    // A slider does not go through ButtonFields: it has its own interactable and none of the
    // colour keys.
    r.Register<Slider>("Slider")
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("interactable", &Slider::interactable)
        .Field("value", &Slider::value);
    r.Register<InputField>("InputField")
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("digitsOnly", &InputField::digitsOnly)
        .Field("text", &InputField::text);
    r.Register<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate);
    auto vertical = r.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    LayoutFields(vertical);
    auto horizontal = r.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    LayoutFields(horizontal);
    auto grid = r.Register<GridLayoutGroup>("GridLayoutGroup");
    LayoutFields(grid);
    // The grid ends up with two separate spacing keys: spacing from the shared layout keys and its
    // own gridSpacing.
    grid.Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("gridSpacing", &GridLayoutGroup::gridSpacing)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
    r.Register<ContentSizeFitter>("ContentSizeFitter")
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
    r.Register<LayoutElement>("LayoutElement")
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("ignoreLayout", &LayoutElement::ignoreLayout);
}

}  // namespace engine
