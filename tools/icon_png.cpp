// Makes one of the desktop's PNG files of the application icon from the icon's XPM images, so
// that the installed icons are always the ones the window shows.
//
// Usage: icon_png SIZE OUTPUT.png IMAGE.xpm...
//
// The picture is taken from the smallest image at least SIZE pixels wide, or from the largest
// when none is, and scaled to SIZE x SIZE: by whole pixels when SIZE is a multiple of its size,
// so that the drawing stays sharp, smoothly otherwise.
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Returns the size in pixels given as text, or 0 when it is not a number from 1 to 1024.
int ParseSize(const char* text) {
    char* end = nullptr;
    long size = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || size < 1 || size > 1024) return 0;
    return static_cast<int>(size);
}

// The image to scale from: the smallest that is at least `size` wide, else the widest.
const QImage& ChooseImage(const std::vector<QImage>& images, int size) {
    const QImage* best = &images.front();
    for (const QImage& image : images) {
        bool fits = image.width() >= size;
        bool bestFits = best->width() >= size;
        if (fits && (!bestFits || image.width() < best->width())) best = &image;
        if (!fits && !bestFits && image.width() > best->width()) best = &image;
    }
    return *best;
}

QImage Scale(const QImage& image, int size) {
    if (image.width() == size && image.height() == size) return image;
    bool whole = image.width() <= size && size % image.width() == 0 && size % image.height() == 0;
    QImage scaled = image.scaled(size, size, Qt::KeepAspectRatio,
                                 whole ? Qt::FastTransformation : Qt::SmoothTransformation);
    if (scaled.width() == size && scaled.height() == size) return scaled;
    // A picture that is not square is centred on a transparent square.
    QImage square(size, size, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.drawImage((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
    return square;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "Usage: icon_png SIZE OUTPUT.png IMAGE.xpm...\n");
        return 2;
    }
    int size = ParseSize(argv[1]);
    if (size == 0) {
        std::fprintf(stderr, "icon_png: the size '%s' is not a number of pixels from 1 to 1024.\n",
                     argv[1]);
        return 2;
    }
    std::vector<QImage> images;
    for (int i = 3; i < argc; ++i) {
        QImage image;
        if (!image.load(QString::fromLocal8Bit(argv[i]), "XPM") || image.isNull()) {
            std::fprintf(stderr, "icon_png: cannot read the XPM image '%s'.\n", argv[i]);
            return 1;
        }
        // Premultiplied, so that smooth scaling does not bleed the colour of transparent pixels.
        images.push_back(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    QImage icon = Scale(ChooseImage(images, size), size);
    if (!icon.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "icon_png: cannot write the PNG file '%s'.\n", argv[2]);
        return 1;
    }
    return 0;
}
