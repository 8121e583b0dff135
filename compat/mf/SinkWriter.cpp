#include <cerrno>
#include <mutex>
#include <new>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libavutil/opt.h>
}

#include "compat/mf/MediaFoundation.h"
#include "compat/mf/MediaObjects.h"
#include "compat/win32/Utf.h"

namespace compat::mf {
namespace {

constexpr int64_t kHundredNanosecondsPerSecond = 10000000;
constexpr AVRational kSampleTimeBase = {1, static_cast<int>(kHundredNanosecondsPerSecond)};
constexpr const char* kEncoderName = "libx264";
constexpr const char* kEncoderProfile = "main";
// The platform's encoder favours quality over speed as libx264's default preset does.
constexpr const char* kEncoderPreset = "medium";

std::mutex injectedResultLock;
HRESULT injectedResults[3] = {S_OK, S_OK, S_OK};

HRESULT injectedResultOf(SinkWriterCall call) {
    std::lock_guard<std::mutex> guard(injectedResultLock);
    return injectedResults[static_cast<int>(call)];
}

HRESULT resultFromAvError(int error) {
    switch (error) {
        case AVERROR(ENOENT):
        case AVERROR(ENOTDIR):
            return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
        case AVERROR(EACCES):
        case AVERROR(EPERM):
        case AVERROR(EROFS):
        case AVERROR(EISDIR):
            return E_ACCESSDENIED;
        case AVERROR(ENOSPC):
            return HRESULT_FROM_WIN32(ERROR_DISK_FULL);
        case AVERROR(ENOMEM):
            return E_OUTOFMEMORY;
        default:
            return E_FAIL;
    }
}

// The output and input types as the writer keeps them once they were accepted.
struct VideoFormat {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t rateNumerator = 0;
    uint32_t rateDenominator = 0;
    uint32_t bitRate = 0;
};

bool readFrameFormat(IMFMediaType* type, const GUID& subtype, VideoFormat* format) {
    GUID major{};
    GUID sub{};
    uint64_t size = 0;
    uint64_t rate = 0;
    if (type == nullptr || type->GetGUID(MF_MT_MAJOR_TYPE, &major) < 0 || !(major == MFMediaType_Video) ||
        type->GetGUID(MF_MT_SUBTYPE, &sub) < 0 || !(sub == subtype) || type->GetUINT64(MF_MT_FRAME_SIZE, &size) < 0 ||
        type->GetUINT64(MF_MT_FRAME_RATE, &rate) < 0) {
        return false;
    }
    uint32_t interlace = 0;
    if (type->GetUINT32(MF_MT_INTERLACE_MODE, &interlace) >= 0 && interlace != MFVideoInterlace_Progressive) {
        return false;
    }
    format->width = static_cast<uint32_t>(size >> 32);
    format->height = static_cast<uint32_t>(size);
    format->rateNumerator = static_cast<uint32_t>(rate >> 32);
    format->rateDenominator = static_cast<uint32_t>(rate);
    // I420 needs even sizes; the rate must be a positive ratio that FFmpeg's rationals hold.
    return format->width > 0 && format->height > 0 && format->width % 2 == 0 && format->height % 2 == 0 &&
           format->rateNumerator > 0 && format->rateDenominator > 0 && format->rateNumerator <= INT32_MAX &&
           format->rateDenominator <= INT32_MAX && format->width <= INT32_MAX && format->height <= INT32_MAX;
}

void silenceLibraryLog() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}

// H.264 in MPEG-4 through libavformat and libx264. Frames are stored in the time base of the
// frame rate, so that a player reports that rate and the duration of the frames exactly.
class FfmpegSinkWriter : public RefCounted<IMFSinkWriter> {
public:
    ~FfmpegSinkWriter() override {
        if (format != nullptr && format->pb != nullptr) {
            avio_closep(&format->pb);
        }
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        avformat_free_context(format);
    }

    HRESULT open(const std::string& path) {
        silenceLibraryLog();
        int result = avformat_alloc_output_context2(&format, nullptr, "mp4", path.c_str());
        if (result < 0) {
            return resultFromAvError(result);
        }
        result = avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE);
        return result < 0 ? resultFromAvError(result) : S_OK;
    }

    HRESULT AddStream(IMFMediaType* targetType, uint32_t* streamIndex) override {
        if (streamIndex == nullptr) {
            return E_POINTER;
        }
        if (state != State::Configuring || hasOutput) {
            return MF_E_INVALIDREQUEST;
        }
        uint32_t profile = 0;
        if (!readFrameFormat(targetType, MFVideoFormat_H264, &output) ||
            targetType->GetUINT32(MF_MT_AVG_BITRATE, &output.bitRate) < 0 || output.bitRate == 0 ||
            (targetType->GetUINT32(MF_MT_MPEG2_PROFILE, &profile) >= 0 && profile != eAVEncH264VProfile_Main)) {
            return MF_E_INVALIDMEDIATYPE;
        }
        hasOutput = true;
        *streamIndex = 0;
        return S_OK;
    }

    HRESULT SetInputMediaType(uint32_t streamIndex, IMFMediaType* inputType, IMFAttributes* parameters) override {
        if (state != State::Configuring) {
            return MF_E_INVALIDREQUEST;
        }
        if (!hasOutput || streamIndex != 0) {
            return MF_E_INVALIDSTREAMNUMBER;
        }
        VideoFormat input;
        if (parameters != nullptr || !readFrameFormat(inputType, MFVideoFormat_I420, &input) ||
            input.width != output.width || input.height != output.height ||
            static_cast<uint64_t>(input.rateNumerator) * output.rateDenominator !=
                static_cast<uint64_t>(output.rateNumerator) * input.rateDenominator) {
            return MF_E_INVALIDMEDIATYPE;
        }
        hasInput = true;
        return S_OK;
    }

    HRESULT BeginWriting() override {
        if (state != State::Configuring || !hasOutput || !hasInput) {
            return MF_E_INVALIDREQUEST;
        }
        const HRESULT injected = injectedResultOf(SinkWriterCall::BeginWriting);
        if (injected < 0) {
            return injected;
        }
        const HRESULT result = openEncoder();
        if (result < 0) {
            state = State::Failed;
            return result;
        }
        state = State::Writing;
        return injected;
    }

    HRESULT WriteSample(uint32_t streamIndex, IMFSample* sample) override {
        if (state != State::Writing) {
            return MF_E_INVALIDREQUEST;
        }
        if (streamIndex != 0) {
            return MF_E_INVALIDSTREAMNUMBER;
        }
        auto* own = dynamic_cast<Sample*>(sample);
        if (own == nullptr || !own->hasTime()) {
            return E_INVALIDARG;
        }
        const HRESULT injected = injectedResultOf(SinkWriterCall::WriteSample);
        if (injected < 0) {
            return injected;
        }
        const int64_t pts = av_rescale_q_rnd(own->getTime(), kSampleTimeBase, codec->time_base, AV_ROUND_NEAR_INF);
        if (pts <= lastPts) {
            return E_INVALIDARG;
        }
        const size_t lumaSize = static_cast<size_t>(output.width) * output.height;
        const size_t frameSize = lumaSize + 2 * (lumaSize / 4);
        std::vector<uint8_t> joined;
        const uint8_t* bytes = nullptr;
        const std::vector<const MemoryBuffer*> buffers = own->getBuffers();
        if (buffers.size() == 1) {
            if (buffers[0]->getCurrentLength() < frameSize) {
                return E_INVALIDARG;
            }
            bytes = buffers[0]->data();
        } else {
            for (const MemoryBuffer* buffer : buffers) {
                joined.insert(joined.end(), buffer->data(), buffer->data() + buffer->getCurrentLength());
            }
            if (joined.size() < frameSize) {
                return E_INVALIDARG;
            }
            bytes = joined.data();
        }
        frame->data[0] = const_cast<uint8_t*>(bytes);
        frame->data[1] = const_cast<uint8_t*>(bytes + lumaSize);
        frame->data[2] = const_cast<uint8_t*>(bytes + lumaSize + lumaSize / 4);
        frame->linesize[0] = static_cast<int>(output.width);
        frame->linesize[1] = static_cast<int>(output.width / 2);
        frame->linesize[2] = static_cast<int>(output.width / 2);
        frame->pts = pts;
        lastPts = pts;
        const int64_t duration =
            av_rescale_q_rnd(own->getDuration(), kSampleTimeBase, codec->time_base, AV_ROUND_NEAR_INF);
        frameDuration = duration > 0 ? duration : 1;
        const int sent = avcodec_send_frame(codec, frame);
        if (sent < 0) {
            state = State::Failed;
            return resultFromAvError(sent);
        }
        const HRESULT written = writePackets();
        if (written < 0) {
            state = State::Failed;
            return written;
        }
        return injected;
    }

    HRESULT Finalize() override {
        if (state != State::Writing) {
            return MF_E_INVALIDREQUEST;
        }
        const HRESULT injected = injectedResultOf(SinkWriterCall::Finalize);
        if (injected < 0) {
            return injected;
        }
        state = State::Failed;
        const int flushed = avcodec_send_frame(codec, nullptr);
        if (flushed < 0) {
            return resultFromAvError(flushed);
        }
        const HRESULT written = writePackets();
        if (written < 0) {
            return written;
        }
        const int trailer = av_write_trailer(format);
        const int closed = avio_closep(&format->pb);
        if (trailer < 0 || closed < 0) {
            return resultFromAvError(trailer < 0 ? trailer : closed);
        }
        state = State::Finalized;
        return injected;
    }

private:
    enum class State { Configuring, Writing, Finalized, Failed };

    HRESULT openEncoder() {
        const AVCodec* encoder = avcodec_find_encoder_by_name(kEncoderName);
        if (encoder == nullptr) {
            return MF_E_TOPO_CODEC_NOT_FOUND;
        }
        codec = avcodec_alloc_context3(encoder);
        frame = av_frame_alloc();
        packet = av_packet_alloc();
        stream = avformat_new_stream(format, nullptr);
        if (codec == nullptr || frame == nullptr || packet == nullptr || stream == nullptr) {
            return E_OUTOFMEMORY;
        }
        codec->width = static_cast<int>(output.width);
        codec->height = static_cast<int>(output.height);
        codec->pix_fmt = AV_PIX_FMT_YUV420P;
        codec->time_base = AVRational{static_cast<int>(output.rateDenominator), static_cast<int>(output.rateNumerator)};
        codec->framerate = AVRational{static_cast<int>(output.rateNumerator), static_cast<int>(output.rateDenominator)};
        codec->bit_rate = output.bitRate;
        codec->sample_aspect_ratio = AVRational{1, 1};
        codec->field_order = AV_FIELD_PROGRESSIVE;
        if ((format->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
            codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        }
        av_opt_set(codec->priv_data, "profile", kEncoderProfile, 0);
        av_opt_set(codec->priv_data, "preset", kEncoderPreset, 0);
        int result = avcodec_open2(codec, encoder, nullptr);
        if (result < 0) {
            return resultFromAvError(result);
        }
        frame->format = codec->pix_fmt;
        frame->width = codec->width;
        frame->height = codec->height;
        stream->time_base = codec->time_base;
        stream->avg_frame_rate = codec->framerate;
        stream->sample_aspect_ratio = codec->sample_aspect_ratio;
        result = avcodec_parameters_from_context(stream->codecpar, codec);
        if (result < 0) {
            return resultFromAvError(result);
        }
        result = avformat_write_header(format, nullptr);
        return result < 0 ? resultFromAvError(result) : S_OK;
    }

    HRESULT writePackets() {
        while (true) {
            const int received = avcodec_receive_packet(codec, packet);
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) {
                return S_OK;
            }
            if (received < 0) {
                return resultFromAvError(received);
            }
            if (packet->duration <= 0) {
                packet->duration = frameDuration;
            }
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            const int written = av_interleaved_write_frame(format, packet);
            if (written < 0) {
                return resultFromAvError(written);
            }
        }
    }

    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    State state = State::Configuring;
    VideoFormat output;
    bool hasOutput = false;
    bool hasInput = false;
    int64_t lastPts = -1;
    int64_t frameDuration = 1;
};

}  // namespace

void setSinkWriterResult(SinkWriterCall call, HRESULT result) {
    std::lock_guard<std::mutex> guard(injectedResultLock);
    injectedResults[static_cast<int>(call)] = result;
}

}  // namespace compat::mf

HRESULT MFCreateSinkWriterFromURL(const char16_t* url, IUnknown* byteStream, IMFAttributes* attributes,
                                  IMFSinkWriter** sinkWriter) {
    if (sinkWriter == nullptr) {
        return E_POINTER;
    }
    *sinkWriter = nullptr;
    if (url == nullptr || byteStream != nullptr) {
        return E_INVALIDARG;
    }
    if (compat::mf::getStartupCount() == 0) {
        return MF_E_PLATFORM_NOT_INITIALIZED;
    }
    GUID container{};
    if (attributes != nullptr && attributes->GetGUID(MF_TRANSCODE_CONTAINERTYPE, &container) >= 0 &&
        !(container == MFTranscodeContainerType_MPEG4)) {
        return MF_E_INVALIDMEDIATYPE;
    }
    auto* writer = new (std::nothrow) compat::mf::FfmpegSinkWriter();
    if (writer == nullptr) {
        return E_OUTOFMEMORY;
    }
    const HRESULT result = writer->open(compat::win32::toUtf8(url));
    if (result < 0) {
        writer->Release();
        return result;
    }
    *sinkWriter = writer;
    return S_OK;
}
