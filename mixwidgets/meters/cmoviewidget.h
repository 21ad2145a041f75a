#pragma once
// CMovieWidget: a label that plays one of several animations (files the
// toolkit's QMovie reads) from a folder. The folder (path prefix) and the
// ";"-separated file names are properties; a slot picks the animation that
// runs, another halves or restores the playing speed. The animations are
// loaded when one is first asked for and thrown away whenever the folder or
// the names change. A file that cannot be read shows nothing. Not bound to
// the console.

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

private:
    struct Private;
    std::unique_ptr<Private> d;
};
