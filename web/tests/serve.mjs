// A static server for the game's page, on 127.0.0.1 only.
//   node web/tests/serve.mjs SITE_FOLDER [PORT]     serves until stopped; prints the address
// Port 0 (the default) lets the system choose; the address is the first line printed.
// A file's .br or .gz twin (web/build_site.mjs writes them) is sent in its place, with its
// Content-Encoding, to a browser that accepts it; every answer has a validator (ETag), so that
// a reload revalidates instead of downloading again.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.glb': 'model/gltf-binary',
  '.stl': 'model/stl',
};
// Preferred first.
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];

function accepts(header, coding) {
  return (header || '').split(',').some((part) => {
    const [name, ...params] = part.trim().split(';');
    const q = params.map((p) => /^\s*q=([\d.]+)/.exec(p)).find(Boolean);
    return name.trim() === coding && (!q || Number(q[1]) > 0);
  });
}

export function serve(site, port = 0) {
  const root = path.resolve(site);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    const wanted = path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, '');
    let file = path.join(root, wanted);
    if (!file.startsWith(root + path.sep) && file !== root) {
      response.writeHead(403).end();
      return;
    }
    if (file === root || file.endsWith(path.sep)) file = path.join(file, 'index.html');
    fs.stat(file, (error, stats) => {
      if (error || !stats.isFile()) {
        response.writeHead(404).end('not found');
        return;
      }
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        'Vary': 'Accept-Encoding',
      };
      let sent = file, size = stats.size, tag = `${stats.size}-${stats.mtimeMs}`;
      for (const [coding, suffix] of ENCODINGS) {
        if (!accepts(request.headers['accept-encoding'], coding)) continue;
        let twin;
        try { twin = fs.statSync(file + suffix); } catch { continue; }
        if (twin.mtimeMs < stats.mtimeMs) continue;  // older than the file: not its twin
        headers['Content-Encoding'] = coding;
        sent = file + suffix;
        size = twin.size;
        tag += '-' + coding;
        break;
      }
      headers.ETag = `"${tag}"`;
      if (request.headers['if-none-match'] === headers.ETag) {
        response.writeHead(304, headers).end();
        return;
      }
      headers['Content-Length'] = size;
      response.writeHead(200, headers);
      if (request.method === 'HEAD') response.end();
      else fs.createReadStream(sent).pipe(response);
    });
  });
  return new Promise((resolve) => {
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [site, port] = process.argv.slice(2);
  if (!site) {
    console.error('usage: node serve.mjs SITE_FOLDER [PORT]');
    process.exit(2);
  }
  const server = await serve(site, Number(port || 0));
  console.log(`http://127.0.0.1:${server.address().port}/`);
}
