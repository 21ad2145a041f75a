#pragma once
// CMovieWidget: a label that plays one of several animations (files the
// toolkit's QMovie reads) from a folder. The folder (path prefix) and the
// ";"-separated file names are properties; a slot picks the animation that
// runs, another halves or restores the playing speed. The animations are
// loaded when one is first asked for and thrown away whenever the folder or
// the names change. A file that cannot be read shows nothing. Not bound to
// the console.
//
// On a screen of more device pixels than logical ones the widget plays the
// file's "@Nx" variant beside it (name@2x.gif at 200 %) when there is one;
// its frames carry that pixel ratio and show at the animation's own size,
// drawn on every device pixel. The animations are loaded again when the
// widget moves to a screen of another ratio.

#include <QLabel>

#include <memory>

class QMovie;

class CMovieWidget : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString imageFileNameList READ imageFileNameList WRITE setImageFileNameList)

public:
    explicit CMovieWidget(QWidget* parent = nullptr, const char* name = nullptr);
    ~CMovieWidget() override;

    QString imageFileNameList() const;
    QString pathPrefix() const;
    int currentMovie() const;
    // The animations loaded so far (empty until one is asked for).
    QList<QMovie*> movies() const;
    QSize sizeHint() const override;

    // The file played for a name at a device-pixel ratio: "prefix/name", or
    // its "@Nx" variant for the ratio rounded up (at most 9), falling back
    // through the smaller ones to the file itself.
    static QString animationFile(const QString& prefix, const QString& name, qreal ratio);

public slots:
    void setImageFileNameList(const QString& list);
    void setPathPrefix(const QString& prefix);
    // 1 when on, 0 when off.
    void toggleMovie(bool on);
    // 100 % when normal, 50 % otherwise, for every animation loaded.
    void playBackSpeed(bool normal);
    void setCurrentMovie(int index);
    // Loads the animations when needed and shows the current one from its
    // first frame; nothing for an index outside the list.
    void forceMoviePlayback();

protected:
    bool event(QEvent* event) override;

private:
    // Throws the animations away; the next playback loads them again.
    void dropMovies();

    struct Private;
    std::unique_ptr<Private> d;
};
