#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/io/File.h"

#include "brelo/geometry/Vector.h"
#include "brelo/image/PlainImageInner.h"

namespace brelo {
class Exception;
}
#include "veskpaint/chunk/AnimationSettingsSubChunk.h"
#include "veskpaint/chunk/ArtInfoSaveListener.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"
#include "veskpaint/chunk/MangaManuscriptSettingsSubChunk.h"
#include "veskpaint/chunk/ArtType.h"
#include "veskpaint/vectorfile/ArtFileLocator.h"

namespace brelo {
class Lock;
}

namespace veskpaint {

class ArtCanvasImageWriter;
class ArtFileReporter;
class ArtInfoSubChunk;
class ArtStoreSettings;
class MetaInfoChunk;
class PaintVectorFile;
struct ArtImportResult;
class ArtToolListener;
class FileInfoSubChunk;
class FileListManager;
class FolderInfoSubChunk;
class PaintVectorFileManager;

// The art file store of the gallery: every path of an artwork, its gallery folder and its
// side files is formed here and nowhere else; the folders' file lists are read, changed and
// written here under the one recursive lock "FileInfoListLock".
//
// Paths: an empty result means no path. That is the answer for an empty art name, a storage
// without base directories, and for every name or folder that would lead out of the gallery
// (".", "..", a separator or NUL in a name, an absolute folder or one that climbs up):
// names come from typed text, from drawing files, list files and cloud records alike.
class ArtTool : public ArtFileLocator, public ArtInfoSaveListener {
public:
    using FileInfoList = std::vector<std::shared_ptr<FileInfoSubChunk>>;
    using FileInfoMap = std::unordered_map<brelo::String, std::shared_ptr<FileInfoSubChunk>>;
    using FileIdMap = std::unordered_map<int64_t, std::shared_ptr<FileInfoSubChunk>>;
    using NameCountMap = std::unordered_map<brelo::String, int64_t>;
    // (candidate path, candidate name) -> accepted
    using FolderPathAcceptor = std::function<bool(const brelo::String&, const brelo::String&)>;
    // (candidate path, candidate name, extension) -> accepted
    using ZefPathAcceptor = std::function<bool(const brelo::String&, const brelo::String&, const brelo::String&)>;

    // The file names of the store, in one table.
    static constexpr char32_t kEditingDirectorySuffix[] = U"_editing";
    static constexpr char32_t kRedoFileName[] = U"redo.zredo";
    static constexpr char32_t kMetaInfoFileName[] = U"meta_info.zinfo";
    static constexpr char32_t kMetaInfoTemporaryFileName[] = U"meta_info.zinfo.tmp";
    static constexpr char32_t kLayerFilePrefix[] = U"layer_";
    static constexpr char32_t kFixedLayerFileFormat[] = U"layer_fixed_%d.img";
    static constexpr char32_t kImageFileExtension[] = U".img";
    static constexpr char32_t kTemporaryFileExtension[] = U".tmp";
    static constexpr char32_t kDownloadsDirectoryName[] = U"Downloads";
    static constexpr char32_t kCacheDirectoryPrefix[] = U"art_";
    static constexpr char32_t kDownloadsCacheDirectoryPrefix[] = U"local_";
    static constexpr char32_t kThumbnailDirectoryName[] = U".thumbs";
    static constexpr char32_t kListThumbnailPrefix[] = U"list_";
    static constexpr char32_t kCloudThumbnailPrefix[] = U"cloud_";
    static constexpr char32_t kUploadDirectoryName[] = U"upload";
    static constexpr char32_t kReconstructDirectoryName[] = U"reconstruct";
    static constexpr char32_t kReferencesDirectoryName[] = U".references";
    static constexpr char32_t kRootDirectoryPath[] = U".";
    static constexpr char32_t kMacOsMetadataDirectoryName[] = U"__MACOSX";
    static constexpr char32_t kZefMimeType[] = U"application/octet-stream";
    static constexpr char32_t kPngFileExtension[] = U".png";
    static constexpr char32_t kPngMimeType[] = U"image/png";
    static constexpr char32_t kJpegFileExtension[] = U".jpg";
    static constexpr char32_t kJpegMimeType[] = U"image/jpeg";
    static constexpr char32_t kPsdFileExtension[] = U".psd";
    static constexpr char32_t kPsdMimeType[] = U"image/vnd.adobe.photoshop";
    static constexpr char32_t kMovieFileExtension[] = U".mp4";
    static constexpr char32_t kMovieMimeType[] = U"video/mp4";
    static constexpr char32_t kApplicationName[] = U"veskPaint";
    static constexpr char32_t kFileInfoListLockName[] = U"FileInfoListLock";
    static const char32_t* const kReservedDirectoryNames[7];
    static const int64_t kDataSizeThresholds[13];
    static constexpr float kThumbnailMaxSize = 320.0f;
    static constexpr int32_t kMaxDpi = 9999;
    static constexpr int32_t kMaxNameLength = 40;
    static constexpr int32_t kMaxArtistNameLength = 40;
    static constexpr int32_t kMaxDescriptionLength = 280;
    static constexpr int32_t kMaxTagPartLength = 25;
    static constexpr int32_t kMinTagPartLength = 2;
    static constexpr int32_t kMaxPathLength = 200;
    static constexpr uint32_t kArtFlagNotDownloaded = 4;
    static constexpr int32_t kBulkAddSaveInterval = 1000;

    // The store of the configured save storage (storage 0 without settings or when the
    // configured one does not exist). The settings outlive the store.
    explicit ArtTool(ArtStoreSettings* settings = nullptr);
    // A store fixed on one storage.
    explicit ArtTool(int32_t storage, ArtStoreSettings* settings = nullptr);
    ArtTool(const ArtTool&) = delete;
    ArtTool& operator=(const ArtTool&) = delete;
    ~ArtTool() override;

    // ---- The store and its storages ----
    int32_t getStorage() const override { return storageIndex; }
    int32_t getStorageIndex() const { return storageIndex; }
    void setStorageIndex(int32_t index);
    // The listener outlives the store or is taken off first; set on the main thread.
    void setArtToolListener(ArtToolListener* listener);
    static brelo::File getDownloadsDirectory();
    static brelo::String getDownloadsFolderName() { return kDownloadsDirectoryName; }
    static bool isInDownloadsDirectory(const brelo::File& folder);
    static std::vector<int32_t> getStorageIndexes();

    // ---- Where names may lead ----
    // A name that stands for exactly one item inside its directory.
    static bool isSafeName(const brelo::String& name);
    // A gallery folder that stays below the gallery root.
    static bool isSafeFolder(const brelo::File& folder);

    // ---- Paths ----
    static brelo::File getRootDirectory() { return brelo::File(brelo::String(kRootDirectoryPath)); }
    static brelo::String getRootDirectoryPath() { return kRootDirectoryPath; }
    static brelo::File getFolderDirectory(const brelo::File& folder);
    static brelo::String encodeDirectoryName(const brelo::String& name) { return name; }
    static brelo::String decodeDirectoryName(const brelo::String& name) { return name; }
    static bool isUserDirectoryName(const brelo::String& name) { return !name.empty(); }
    static bool isReservedDirectoryName(const brelo::String& name);
    static bool isNotMacOsMetadataDirectory(const brelo::String& name) { return name != kMacOsMetadataDirectoryName; }
    static int32_t getLayerNumberFromFileName(const brelo::String& path);

    brelo::String getDirectoryPath(const brelo::File& folder) const;
    brelo::String getSubDirectoryPath(const brelo::File& folder, const brelo::String& childName) const;
    brelo::String getZefFilePath(const brelo::File& folder, const brelo::String& artName) const override;
    brelo::String getMovieFilePath(const brelo::File& folder, const brelo::String& artName) const;
    brelo::String getThumbnailDirectoryPath(const brelo::File& folder) const;
    brelo::String getThumbnailDirectoryPath(const brelo::File& folder, int32_t storage) const;
    brelo::String getListThumbnailFilePath(const brelo::File& folder, const brelo::String& artName) const;
    brelo::String getListThumbnailFilePath(const brelo::File& folder, const brelo::String& artName,
                                           int32_t storage) const;
    brelo::String getCloudThumbnailFilePath(const brelo::File& folder, const brelo::String& artName) const;
    brelo::String getCacheDirectoryPath(const brelo::File& folder, const brelo::String& artName) const override;
    brelo::String getEditingDirectoryPath(const brelo::File& folder, const brelo::String& artName) const override;
    brelo::String getDownloadsDirectoryPath() const;
    brelo::String getFixedLayerFilePath(const brelo::File& folder, const brelo::String& artName, int32_t layerNumber) const;
    brelo::String getRedoFilePath(const brelo::File& folder, const brelo::String& artName) const;
    brelo::String getEditingMetaInfoFilePath(const brelo::File& folder, const brelo::String& artName,
                                             bool temporary) const override;
    brelo::String getLayerFilePath(const brelo::File& folder, const brelo::String& artName, int32_t layerNumber,
                                   bool temporary) const;
    brelo::String getCacheMetaInfoFilePath(const brelo::File& folder, const brelo::String& artName) const override;
    brelo::String getCacheMovieFilePath(const brelo::File& folder, const brelo::String& artName) const;
    // Versions below 4 keep the parts in the cache directory, later ones in the editing
    // directory; versions 1 and 4 use the old file names.
    brelo::String getUndoCacheFilePath(const brelo::File& folder, const brelo::String& artName,
                                       const brelo::String& cacheName, int32_t version, bool temporary) const override;
    brelo::String getUploadDirectoryPath(const brelo::File& folder) const;
    brelo::String getUploadMovieFilePath(const brelo::File& folder, const brelo::String& artName) const;
    brelo::String getReconstructDirectoryPath() const;
    // Creates the directory; throws the framework Exception of the file layer.
    brelo::String getReconstructZefFilePath(const brelo::String& artName) const;
    brelo::String getReferencesDirectoryPath() const;
    // Appends the layer image files of the artwork's cache directory in listing order.
    void getLayerImageFilePaths(const brelo::File& folder, const brelo::String& artName, std::vector<brelo::String>* out,
                                bool images, bool temporaries) const;
    // -1 with the storage message for a storage that does not exist; 0 for a missing file.
    int64_t getFileLength(int32_t storage, const brelo::String& path, brelo::String* error) const;

    static brelo::String getZefFileExtension() { return kZefFileExtension; }
    static brelo::String getZefMimeType() { return kZefMimeType; }
    static brelo::String getPngFileExtension() { return kPngFileExtension; }
    static brelo::String getPngMimeType() { return kPngMimeType; }
    static brelo::String getJpegFileExtension() { return kJpegFileExtension; }
    static brelo::String getJpegMimeType() { return kJpegMimeType; }
    static brelo::String getPsdFileExtension() { return kPsdFileExtension; }
    static brelo::String getPsdMimeType() { return kPsdMimeType; }
    static brelo::String getMovieFileExtension() { return kMovieFileExtension; }
    static brelo::String getMovieMimeType() { return kMovieMimeType; }
    static float getThumbnailMaxSize() { return kThumbnailMaxSize; }
    static int32_t getMaxDpi() { return kMaxDpi; }

    // ---- Names ----
    brelo::String createUntitledArtName(const brelo::File& folder);
    brelo::String createUntitledFolderName(const brelo::File& parent, bool saveNumber, int32_t* number);
    brelo::String createPlayRestoredArtName(const brelo::File& folder, const brelo::String& sourceName);
    brelo::String createUniqueIdentifierFolderDirectoryPath(const brelo::File& folder, const brelo::String& basePath,
                                                            FolderPathAcceptor accept);
    brelo::String createUniqueIdentifierZefFilePath(const brelo::File& folder, const brelo::String& basePath,
                                                    ZefPathAcceptor accept);
    static brelo::String createArtId();
    static brelo::String getFolderDisplayName(const brelo::String& folderName);
    static brelo::String normalizeTagList(const brelo::String& tags);
    static int32_t getMaxTagLength();

    // ---- Directories and storage messages ----
    bool createDirectory(const brelo::String& path, brelo::String* error, std::vector<brelo::String>* created) const;
    bool prepareDestinationDirectory(const brelo::String& source, const brelo::String& destination, brelo::String* error,
                                     std::vector<brelo::String>* created) const;
    bool createFolderDirectory(const brelo::File& parent, const FolderInfoSubChunk* folderInfo, brelo::String* error) const;
    bool prepareThumbnailDirectory(const brelo::File& folder, brelo::String* error,
                                   std::vector<brelo::String>* created) const;
    bool prepareThumbnailDirectory(const brelo::File& folder, int32_t storage, brelo::String* error,
                                   std::vector<brelo::String>* created) const;
    brelo::String getStorageReadOnlyMessage() const;
    brelo::String getStorageUnavailableMessage() const;

    // ---- Copying, sizes and file operations ----
    // Links are never followed: a link inside a copied tree is left out, a moved or removed
    // link is moved or removed as itself.
    bool copyFile(const brelo::String& source, const brelo::String& destination, bool overwrite,
                  bool keepModificationTime, brelo::String* error, std::vector<brelo::String>* created) const;
    bool copyDirectory(const brelo::String& source, const brelo::String& destination, bool overwrite,
                       bool keepModificationTime, brelo::String* error, std::vector<brelo::String>* created) const;
    int64_t getArtDataSize(const brelo::File& folder, const brelo::String& artName, int32_t storage,
                           brelo::String* error) const;
    bool moveFile(const brelo::String& source, const brelo::String& destination, bool overwrite,
                  brelo::String* error) const;
    bool moveDirectory(const brelo::String& source, const brelo::String& destination, bool overwrite,
                       brelo::String* error) const;
    bool removeDirectory(const brelo::String& path, bool recursive, brelo::String* error) const;
    bool removeDirectoryContents(const brelo::String& path, bool checkPath, const std::vector<brelo::String>* keptNames,
                                 brelo::String* error) const;
    bool removeFile(const brelo::String& path, brelo::String* error) const;
    // Whether the drawing file must be restored before it can be opened: it is damaged, has
    // no meta information, or (deepCheck) lacks trailing layer images. canCheck becomes
    // false when no check could be made. Files are opened through the drawing-file manager.
    bool isZefFileNeedRestore(const brelo::File& folder, int32_t storage, const brelo::String& path,
                              std::shared_ptr<ArtInfoSubChunk> artInfo, bool deepCheck, bool* canCheck,
                              brelo::String* error);
    bool isArtNeedRestore(const brelo::File& folder, std::shared_ptr<ArtInfoSubChunk> artInfo, bool deepCheck,
                          bool* canCheck, brelo::String* error);
    // The manager the store opens drawing files through; the application sets it once it
    // exists and it outlives the store.
    void setPaintVectorFileManager(PaintVectorFileManager* manager) { paintVectorFileManager = manager; }

    // Whether no directory between the gallery root (or the application-data folder) and the
    // item is a link: an artwork's items are acted on only then. The item itself may be one.
    bool isReachedWithoutLinks(const brelo::String& path) const;

    // ---- Folder file lists (the lock argument: take "FileInfoListLock" for the call) ----
    brelo::Lock* getFileInfoListLock() const { return fileInfoListLock.get(); }
    void loadFileInfoList(const brelo::File& folder, bool lock);
    bool isFileInfoListLoaded(const brelo::File& folder, bool lock);
    // Owned by the cache: valid while the lock is held and the list is not replaced.
    FileInfoList* getFileInfoListPointer(const brelo::File& folder, bool lock);
    FileInfoList getFileInfoList(const brelo::File& folder, bool lock);
    int32_t getFileInfoCount(const brelo::File& folder);
    const FileInfoMap* getFileInfoMap(const brelo::File& folder, bool lock);
    const NameCountMap* getFileInfoNameCountMap(const brelo::File& folder, bool lock);
    const FileIdMap* getFileIdMap(const brelo::File& folder, bool lock);
    std::unordered_set<brelo::String> getSubFolderNameSet(const brelo::File& folder);
    bool isArtPathUsed(const brelo::File& folder, const brelo::String& zefPath);
    std::shared_ptr<FileInfoSubChunk> getRootFolderFileInfo() const { return rootFolderFileInfo; }
    std::shared_ptr<FileInfoSubChunk> getDownloadsFolderFileInfo() const { return downloadsFolderFileInfo; }
    bool isCurrentStorageReadable() const;
    bool isCurrentStorageWritable() const;

    // ---- Lookups and counts ----
    std::shared_ptr<FileInfoSubChunk> findFileInfo(const brelo::File& folder, const brelo::String& entryName, bool lock);
    std::shared_ptr<FileInfoSubChunk> findArtFileInfo(const brelo::File& folder, const ArtInfoSubChunk* artInfo,
                                                      bool lock);
    std::shared_ptr<FileInfoSubChunk> findFileInfoByFileId(const brelo::File& folder, int64_t fileId,
                                                           brelo::File* foundFolder, bool lock);
    std::shared_ptr<FileInfoSubChunk> findFileInfoByFileId(int64_t fileId, brelo::File* foundFolder, bool lock);
    void getFileInfos(const brelo::File& folder, const std::vector<brelo::String>& names, FileInfoList* found,
                      std::vector<brelo::String>* missing, bool lock);
    // The caller holds the lock.
    int32_t countArts(const brelo::File& folder, bool includeNotDownloaded);
    void collectArtNames(const brelo::File& folder, std::unordered_set<brelo::String>* names);

    // ---- Adding, updating, sorting and saving ----
    std::shared_ptr<FileInfoSubChunk> addFileInfo(const brelo::File& folder, std::shared_ptr<FileInfoSubChunk> entry);
    void reserveFileInfoList(const brelo::File& folder, size_t count);
    bool updateFileInfo(const brelo::File& folder, FileInfoSubChunk* entry, brelo::String* error, bool lock);
    bool saveFileInfoList(const brelo::File& folder, brelo::String* error, bool lock);
    void setFileInfoList(const brelo::File& folder, FileInfoList list, bool lock);
    void clearFileInfoList(const brelo::File& folder, bool lock) { setFileInfoList(folder, FileInfoList(), lock); }
    void removeFileInfo(const brelo::File& folder, FileInfoSubChunk* entry);
    static void markFileInfoListStale(FileInfoList* list);
    void onArtInfoSave(const brelo::File& folder, const ArtInfoSubChunk* artInfo);
    void onArtInfoSaveRequested(const brelo::File& folder, const ArtInfoSubChunk& artInfo) override;
    static void sortFileInfoList(const brelo::File& folder, FileInfoList::iterator first, FileInfoList::iterator last,
                                 FileInfoList* staleList);
    static void sortArtInfoList(int32_t order, std::vector<ArtInfoSubChunk*>* list);
    void moveFileInfoLists(const brelo::File& from, const brelo::File& to);
    void updateFileIdMap(const brelo::File& folder);
    static void updateFileInfoIndexes(FileInfoList* list);
    static bool isSameFileName(const brelo::String& a, const brelo::String& b);
    void notifyArtSaved(const brelo::File& folder, const ArtInfoSubChunk* artInfo, const brelo::String& saveType);
    bool canShareArtFileDirectly(const brelo::File&, const brelo::String&) const { return false; }
    void startBulkAdd();
    void countBulkAddition(const brelo::File& folder);
    void finishBulkAdd();
    bool isBulkAddMode() const;

    // ---- Validation of what the user types ----
    bool validateArtName(const brelo::File& folder, const brelo::String& name, bool checkLength, bool checkCollision,
                         bool ignoreSelf, brelo::String* error);
    bool validateFolderName(const brelo::File& parent, const brelo::String& name, bool checkLength, bool checkCollision,
                            bool ignoreSelf, brelo::String* error);
    static bool validateArtistName(const brelo::String& name, brelo::String* error);
    static bool validateDescription(const brelo::String& description, brelo::String* error);
    static bool validateTags(const brelo::String& tags, brelo::String* error);
    static bool validateArtPathLength(const brelo::File& folder, const brelo::String& name, brelo::String* error);
    static bool validateFolderPathLength(const brelo::File& folder, const brelo::String& name, brelo::String* error);
    static bool validatePathLength(int32_t length, brelo::String* error);
    static bool validateStorageAndName(int32_t storage, const brelo::String& name, brelo::String* error);

    // ---- New drawing files, registration and edits of stored art information ----
    // The side of the gallery's thumbnail box in points; the gallery screen sets it for the
    // device class (160 unless set).
    static constexpr int32_t kDefaultThumbnailBoxSize = 160;
    void setThumbnailBoxSize(int32_t size) { thumbnailBoxSize = size; }
    int32_t getThumbnailBoxSize() const { return thumbnailBoxSize; }
    // The log reporter of the application; it outlives the store.
    void setArtFileReporter(ArtFileReporter* reporter) { artFileReporter = reporter; }

    // Writes the first chunks of a new, still empty drawing file; a file that already holds
    // chunks is left alone. The owned records are released in every case.
    void createCanvasInFile(ArtInfoSubChunk* artInfo, PaintVectorFile* file, float width, float height, uint16_t dpi,
                            int32_t dpiUnitType, float outputWidth, float outputHeight, ArtType artType,
                            int32_t colorModeType, std::unique_ptr<MangaManuscriptSettingsSubChunk> manuscript,
                            std::unique_ptr<AnimationSettingsSubChunk> animation,
                            std::unique_ptr<BrushParameterSubChunk> brushParameters);
    void createCanvasInFile(ArtInfoSubChunk* artInfo, PaintVectorFile* file, float width, float height,
                            std::unique_ptr<AnimationSettingsSubChunk> animation);
    void createCanvasInFile(ArtInfoSubChunk* artInfo, PaintVectorFile* file, float width, float height, ArtType artType,
                            std::unique_ptr<BrushParameterSubChunk> brushParameters);
    void createCanvasInFile(ArtInfoSubChunk* artInfo, PaintVectorFile* file, float width, float height, uint16_t dpi,
                            int32_t dpiUnitType, float outputWidth, float outputHeight, int32_t colorModeType,
                            std::unique_ptr<MangaManuscriptSettingsSubChunk> manuscript);

    // Makes the drawing file lying in the folder's directory an artwork of the folder: the
    // entry goes to the front of the list with the details of the file (repaired when
    // needed) and, outside "Downloads", the file's SHA-256. Empty on failure.
    std::shared_ptr<ArtInfoSubChunk> registerImportedArt(const brelo::String& path, const brelo::File& folder,
                                                         int32_t fixType, double downloadTime,
                                                         const ArtImportResult& result);
    void reportFileRepair(PaintVectorFile* file, int32_t fixType);
    void reportFileException(const brelo::Exception& exception, int32_t fixType);
    static bool isReportableException(const brelo::Exception& exception);
    static bool isGeneralFailure(const brelo::Exception& exception);

    // Changes the meta information in the artwork's drawing file through edit (written back
    // when it returns true) and then stores artInfo as the folder's entry of the artwork.
    bool editArtMetaInfo(const brelo::File& folder, const ArtInfoSubChunk* artInfo,
                         const std::function<bool(MetaInfoChunk*)>& edit, int32_t fixType, brelo::String* error,
                         bool lock);
    // Letters of the common scripts count 1, all others 2.
    static int32_t getWeightedLength(const brelo::String& text);

    // ---- Images of a drawing ----
    // The canvas composer of the application; it outlives the store.
    void setArtCanvasImageWriter(ArtCanvasImageWriter* writer) { artCanvasImageWriter = writer; }
    // The drawing's canvas at its size (width or height -1, or a canvas not larger) or reduced
    // to width x height, rows bottom-up when flip. Null on failure with the error text.
    std::unique_ptr<brelo::PlainImageInner<true>> createArtImage(PaintVectorFile* file, bool flip, int32_t width,
                                                                 int32_t height, bool* result, brelo::String* error);
    // Writes the list thumbnail from the drawn canvas; a blank one when it cannot be drawn
    // and makeBlank is set (the result is false then).
    bool createThumbnailFromFile(PaintVectorFile* file, int32_t fixType, bool makeBlank, int32_t storage,
                                 brelo::String* error);
    bool createThumbnailFromFile(PaintVectorFile* file, int32_t fixType, bool makeBlank, brelo::String* error);
    bool updateThumbnail(const brelo::File& folder, std::shared_ptr<ArtInfoSubChunk> artInfo, int32_t fixType,
                         bool makeBlank, int32_t storage, brelo::String* error);
    bool updateThumbnail(const brelo::File& folder, std::shared_ptr<ArtInfoSubChunk> artInfo, int32_t fixType,
                         bool makeBlank, brelo::String* error);
    // Gives the artworks added in bulk their thumbnails (blank where a canvas cannot be
    // drawn), under the list lock; step runs once per artwork, as a progress bar's step.
    void updateBulkAddedThumbnails(const std::function<void()>& step);
    // The colour of a blank thumbnail for a canvas background type.
    static void getBlankThumbnailColor(int32_t canvasBackgroundType, uint8_t color[4]);

    // ---- Checks of an artwork's files ----
    // The drawing file is there and not empty; failures are false with the error text.
    bool existsZefFile(const brelo::File& folder, const brelo::String& artName, brelo::String* error) const;
    bool existsZefFile(const brelo::File& folder, const brelo::String& artName, int32_t storage,
                       brelo::String* error) const;
    // Whether the folder's tree holds a non-empty drawing file; links are never followed.
    bool containsZefFile(const brelo::File& folder, int32_t storage, brelo::String* error) const;
    // Layers of the drawing, neither folders nor the selection layer.
    static int32_t countLayers(const PaintVectorFile* file);

    // ---- List thumbnails ----
    // The pixel size of a canvas's thumbnail: the canvas itself up to the limit in points on
    // the primary monitor, else shrunk to it; 0 x 0 for an empty canvas.
    static brelo::Vector getThumbnailImageSize(float width, float height);
    static brelo::Vector getThumbnailImageSize(float width, float height, float scale);
    // Writes the image as the list thumbnail of the file's artwork, sized (fit) and turned by
    // rotation quarter turns; with fit the art information records the size.
    bool saveThumbnailImageFromFile(const brelo::PlainImageInnerBase& image, PaintVectorFile* file, int32_t rotation,
                                    bool fit, int32_t storage, brelo::String* error);
    bool saveThumbnailImage(const brelo::PlainImageInnerBase& image, PaintVectorFile* file, int32_t rotation,
                            brelo::String* error);
    // A thumbnail of one colour (RGBA bytes) for an artwork without a drawable canvas.
    bool saveBlankThumbnailImage(const brelo::File& folder, const brelo::String& artName, float width, float height,
                                 int32_t artDirection, const uint8_t color[4], int32_t storage,
                                 brelo::Vector* thumbnailSize, brelo::String* error);

protected:
    // The storage's base directories from the file system; empty for a storage without one.
    virtual brelo::String getUserDirectoryPath() const;
    virtual brelo::String getApplicationDataDirectoryPath() const;
    // Those of the store's own storage come from the two above.
    brelo::String getUserDirectoryPath(int32_t storage) const;
    brelo::String getApplicationDataDirectoryPath(int32_t storage) const;

private:
    // The thumbnail is written beside its place and renamed into it, so that a failed write
    // never leaves a partial image where the gallery reads one.
    bool writeThumbnailPng(const brelo::String& path, const brelo::PlainImageInnerBase& image, brelo::String* error) const;
    static brelo::String joinName(const brelo::String& directory, const brelo::String& name);
    brelo::String getDirectoryPath(const brelo::File& folder, int32_t storage) const;
    void ensureLoaded(const brelo::File& folder);
    std::shared_ptr<FileInfoSubChunk> findFileInfoByFileIdLocked(const brelo::File& folder, int64_t fileId,
                                                                 brelo::File* foundFolder, int32_t depth);
    int32_t readUntitledNumber(bool folder) const;
    void storeUntitledNumber(bool folder, int32_t number);

    std::unique_ptr<FileListManager> fileListManager;
    std::unique_ptr<brelo::Lock> fileInfoListLock;
    std::shared_ptr<FileInfoSubChunk> rootFolderFileInfo;
    std::shared_ptr<FileInfoSubChunk> downloadsFolderFileInfo;
    int32_t storageIndex = 0;
    bool isBulkAdding = false;
    std::unordered_map<brelo::File, int32_t> bulkAddCounts;
    ArtToolListener* artToolListener = nullptr;
    PaintVectorFileManager* paintVectorFileManager = nullptr;
    ArtStoreSettings* settings = nullptr;
    ArtFileReporter* artFileReporter = nullptr;
    ArtCanvasImageWriter* artCanvasImageWriter = nullptr;
    int32_t thumbnailBoxSize = kDefaultThumbnailBoxSize;
    // The untitled counters while no settings are given.
    int32_t lastUntitledArtNumber = 0;
    int32_t lastUntitledFolderNumber = 0;
};

}  // namespace veskpaint
