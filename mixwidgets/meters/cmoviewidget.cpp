/*
 * Plays one of several animations from a folder inside the label. The folder and the names feed
 * forceMoviePlayback, which loads one QMovie per name, picking each file's pixel-ratio variant
 * through animationFile, then shows the one at currentMovie. Changing the folder or the names
 * drops the loaded set so the next playback loads it again, and moving to a screen of another
 * ratio does the same.
 */
#include "mixwidgets/meters/cmoviewidget.h"

#include <QEvent>
#include <QFileInfo>
#include <QMovie>

#include <cmath>
#include <vector>

struct CMovieWidget::Private {
    // Stays -1 until an index is set, so nothing plays before that.
    int currentMovie = -1;
    QStringList fileNames;
    QString pathPrefix;
    std::vector<std::unique_ptr<QMovie>> movies;
    // The device-pixel ratio the animations were loaded for.
    qreal ratio = 1.0;
};

CMovieWidget::CMovieWidget(QWidget* parent, const char* name)
    : QLabel(parent)
    , d(std::make_unique<Private>())
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

CMovieWidget::~CMovieWidget()
{
    // The label lets go of the movie before the movies go.
    setMovie(nullptr);
}

QString CMovieWidget::imageFileNameList() const { return d->fileNames.join(QLatin1Char(';')); }
QString CMovieWidget::pathPrefix() const { return d->pathPrefix; }
int CMovieWidget::currentMovie() const { return d->currentMovie; }

QList<QMovie*> CMovieWidget::movies() const
{
    QList<QMovie*> out;
    for (const auto& movie : d->movies)
        out.append(movie.get());
    return out;
}

QSize CMovieWidget::sizeHint() const { return {530, 37}; }

QString CMovieWidget::animationFile(const QString& prefix, const QString& name, qreal ratio)
{
    const QString file = QStringLiteral("%1/%2").arg(prefix, name);
    // The ratio is rounded up with a small tolerance: 1.5 and 2.0 both give 2, 1.005 gives 1 and
    // plays the plain file, and 2.25 gives 3, which tries @3x and then @2x.
    const int whole = std::clamp(static_cast<int>(std::ceil(ratio - 0.01)), 1, 9);
    if (whole < 2)
        return file;
    const QFileInfo info(file);
    const QString suffix = info.completeSuffix();
    const QString stem = suffix.isEmpty() ? file : file.left(file.size() - suffix.size() - 1);
    for (int n = whole; n >= 2; --n) {
        QString variant = QStringLiteral("%1@%2x").arg(stem).arg(n);
        if (!suffix.isEmpty())
            variant += QLatin1Char('.') + suffix;
        if (QFileInfo::exists(variant))
            return variant;
    }
    return file;
}

void CMovieWidget::dropMovies()
{
    // The label lets go of the current movie before the movies are destroyed.
    setMovie(nullptr);
    d->movies.clear();
}

bool CMovieWidget::event(QEvent* event)
{
    const bool handled = QLabel::event(event);
    // Reloads only when animations are loaded and the new screen's ratio differs from the one they
    // were picked for.
    if (event->type() == QEvent::ScreenChangeInternal && !d->movies.empty() && d->ratio != devicePixelRatioF()) {
        dropMovies();
        forceMoviePlayback();
    }
    return handled;
}

void CMovieWidget::setImageFileNameList(const QString& list)
{
    if (list == imageFileNameList())
        return;
    d->fileNames = list.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    dropMovies();
    forceMoviePlayback();
}

void CMovieWidget::setPathPrefix(const QString& prefix)
{
    if (prefix == d->pathPrefix)
        return;
    d->pathPrefix = prefix;
    dropMovies();
    forceMoviePlayback();
}

void CMovieWidget::setCurrentMovie(int index)
{
    if (index == d->currentMovie)
        return;
    d->currentMovie = index;
    forceMoviePlayback();
}

void CMovieWidget::toggleMovie(bool on) { setCurrentMovie(on ? 1 : 0); }

void CMovieWidget::playBackSpeed(bool normal)
{
    for (const auto& movie : d->movies)
        movie->setSpeed(normal ? 100 : 50);
}

void CMovieWidget::forceMoviePlayback()
{
    // Loads only when nothing is loaded and a folder is set; with no folder the list stays empty,
    // so every index falls outside it.
    if (d->movies.empty() && !d->pathPrefix.isEmpty()) {
        d->ratio = devicePixelRatioF();
        for (const QString& name : std::as_const(d->fileNames))
            d->movies.push_back(std::make_unique<QMovie>(animationFile(d->pathPrefix, name, d->ratio)));
    }
    if (d->currentMovie < 0 || d->currentMovie >= int(d->movies.size()))
        return;
    QMovie* movie = d->movies[std::size_t(d->currentMovie)].get();
    if (!movie->isValid()) {
        // A file that cannot be read shows nothing.
        clear();
        return;
    }
    setMovie(movie);
    adjustSize();
    // Stopping before starting makes a movie that is already playing begin again at its first
    // frame.
    movie->stop();
    movie->start();
}
