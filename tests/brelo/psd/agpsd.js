// Drives the independent layered-image library for the interoperability tests.
//   node agpsd.js read <file>          prints what the library reads, one line per item
//   node agpsd.js write <spec> <file>  writes a file from a spec in the same line format
// Lines: "canvas <width> <height> <hex rgba>", then per layer from the bottom:
// "layer <hex name> <blend key> <opacity 0-255> <hidden> <clipping> <left> <top> <width> <height> <hex rgba>",
// "group <hex name> <open|closed> <blend key> <opacity> <hidden>" before a folder's contents and "end" after them.
// Written files take "bits <8|16|32>" for their depth and "placeholder" for a merged image that
// the version information marks as not the real one.
'use strict';
const fs = require('fs');
const agPsd = require('ag-psd');
const { fromBlendMode, toBlendMode } = require('ag-psd/dist/helpers');

// Pixels only, no drawing: plain image-data records stand in for a canvas.
agPsd.initializeCanvas(() => {
  throw new Error('no canvas in this process');
}, (width, height) => ({ width, height, data: new Uint8ClampedArray(width * height * 4) }));

const hex = (bytes) =>
  Buffer.from(bytes.buffer ? new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.length) : bytes).toString('hex');
const unhex = (text) => new Uint8ClampedArray(Buffer.from(text, 'hex'));
const nameHex = (name) => Buffer.from(name || '', 'utf8').toString('hex');
const blendKey = (mode) => (fromBlendMode[mode] || 'norm').replace(/ /g, '_');

function printLayers(children, out) {
  for (const layer of children || []) {
    const opacity = Math.round((layer.opacity === undefined ? 1 : layer.opacity) * 255);
    if (layer.children) {
      const state = layer.opened === false ? 'closed' : 'open';
      const hidden = layer.hidden ? 1 : 0;
      out.push(['group', nameHex(layer.name), state, blendKey(layer.blendMode), opacity, hidden].join(' '));
      printLayers(layer.children, out);
      out.push('end');
      continue;
    }
    const data = layer.imageData;
    const width = data ? data.width : 0;
    const height = data ? data.height : 0;
    const pixels = data && width * height > 0 ? hex(data.data) : '-';
    out.push(['layer', nameHex(layer.name), blendKey(layer.blendMode), opacity, layer.hidden ? 1 : 0,
      layer.clipping ? 1 : 0, layer.left || 0, layer.top || 0, width, height, pixels].join(' '));
  }
}

function read(file) {
  const psd = agPsd.readPsd(fs.readFileSync(file), { useImageData: true, skipThumbnail: true });
  const out = [['canvas', psd.width, psd.height, psd.imageData ? hex(psd.imageData.data) : '-'].join(' ')];
  printLayers(psd.children, out);
  process.stdout.write(out.join('\n') + '\n');
}

function write(specFile, file, psb) {
  const lines = fs.readFileSync(specFile, 'utf8').split('\n').filter((line) => line.length > 0);
  const psd = { children: [] };
  const stack = [psd.children];
  for (const line of lines) {
    const f = line.split(' ');
    if (f[0] === 'canvas') {
      psd.width = +f[1];
      psd.height = +f[2];
      psd.imageData = { width: psd.width, height: psd.height, data: unhex(f[3]) };
    } else if (f[0] === 'layer') {
      stack[stack.length - 1].push({
        name: Buffer.from(f[1], 'hex').toString('utf8'), blendMode: toBlendMode[f[2].replace(/_/g, ' ')],
        opacity: +f[3] / 255, hidden: f[4] === '1', clipping: f[5] === '1', left: +f[6], top: +f[7],
        imageData: { width: +f[8], height: +f[9], data: unhex(f[10]) },
      });
    } else if (f[0] === 'group') {
      const group = { name: Buffer.from(f[1], 'hex').toString('utf8'), opened: f[2] === 'open', children: [] };
      stack[stack.length - 1].push(group);
      stack.push(group.children);
    } else if (f[0] === 'end') {
      stack.pop();
    } else if (f[0] === 'bits') {
      psd.bitsPerChannel = +f[1];
    } else if (f[0] === 'placeholder') {
      psd.imageResources = {
        versionInfo: { hasRealMergedData: false, writerName: 'test', readerName: 'test', fileVersion: 1 },
      };
    }
  }
  fs.writeFileSync(file, agPsd.writePsdBuffer(psd, { generateThumbnail: false, psb }));
}

const [command, a, b] = process.argv.slice(2);
if (command === 'read') {
  read(a);
} else if (command === 'write' || command === 'write-psb') {
  write(a, b, command === 'write-psb');
} else {
  process.stderr.write('usage: agpsd.js read <file> | write <spec> <file> | write-psb <spec> <file>\n');
  process.exit(2);
}
